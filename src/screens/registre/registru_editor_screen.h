#pragma once

#include "core/registre/registru_nivel.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;
struct NivelRegistruEcran;

// One register entry: its fields in sections, its yearly situation as an editable table that
// can be brought from the catalogue's archive, and a save of what changed. The page closes
// with true after a save, false when there was nothing to send.
class RegistruEditorScreen : public QWidget
{
    Q_OBJECT
public:
    RegistruEditorScreen(const NivelRegistruEcran &nivel, int id, QWidget *parent);
    ~RegistruEditorScreen() override;

    struct Stare
    {
        bool incarca = true;
        bool salveaza = false;
        bool aduce = false;
        QString eroare;
        QJsonObject intrare;
        QMap<QString, QString> campuriIncarcate;
        QList<RandSituatieAnuala> sit;
        QString sitIncarcat;
        bool sitCompleta = true; // false: the stored situation could not be read whole
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _aduMedii();
    QCoro::Task<> _salveaza();
    void _sitAddRow(const QString &disc = {}, const std::optional<RandSituatieAnuala> &medii = std::nullopt,
                    const QString &dif = {});
    QString _sitJson() const;

private:
    void _construiesteCampuri();
    void _sectiuneSituatie();
    void _tabel();
    void _redeseneaza();
    void _stergeRand(int rand);
    void _arataGreseala();
    // The table's control at a row (from 0) and a column (0 the discipline).
    QWidget *_celula(int rand, int coloana) const;
    QList<std::pair<QString, QString>> _campuriActuale() const;

    const NivelRegistruEcran &m_nivel;
    const int m_id;
    Stare m_stare;

    QLabel *m_titlu = nullptr;
    QToolButton *m_salveaza = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_continut = nullptr;
    QList<std::pair<QString, QLineEdit *>> m_campuri;
    QPlainTextEdit *m_mentiuni = nullptr;
    QPushButton *m_aduce = nullptr;
    QLabel *m_avertisment = nullptr;
    QLabel *m_tabelGol = nullptr;
    QLabel *m_greseala = nullptr;
    QPushButton *m_randNou = nullptr;
    QWidget *m_tabel = nullptr;
    QGridLayout *m_grila = nullptr;
};
