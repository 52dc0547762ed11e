#pragma once

#include <QMap>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;
namespace kit {
class GardaModificari;
class PaginiStare;
class TextCrescator;
} // namespace kit

// The school unit's header data (name, codes, address, contact, inspectorate) on the main
// server, edited as a page above the contracts dashboard; it closes with true after a save
// and with false when cancelled.
class DateUnitateScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateUnitateScreen)
public:
    explicit DateUnitateScreen(QWidget *parent = nullptr);
    ~DateUnitateScreen() override;

    struct Stare
    {
        bool loading = true;
        bool saving = false;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }
    // The eight texts as typed, by key.
    QMap<QString, QString> valori() const;

    QCoro::Task<> _load();
    QCoro::Task<> _save();

private:
    QCoro::Task<bool> _salveaza();
    QWidget *_formular();
    void _arata();

    Stare m_stare;
    kit::PaginiStare *m_pagini = nullptr;
    QMap<QString, QLineEdit *> m_linii;
    QMap<QString, kit::TextCrescator *> m_texte;
    QPushButton *m_anuleaza = nullptr;
    QPushButton *m_salveaza = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
