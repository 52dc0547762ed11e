#pragma once

#include <QHash>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace kit {
class GardaModificari;
struct PaginaEroare;
}

// The library's settings that the server keeps for the unit: loan periods and limits, the
// reservation's validity, the reminder's notice, the librarian and the two e-mail templates.
// A load that fails shows its error with "Reîncearcă" and no form, so fields left empty
// never go back to the server as 0.
class BiblioSetariScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioSetariScreen)
public:
    explicit BiblioSetariScreen(QWidget *parent = nullptr);

    QCoro::Task<> _load();
    QCoro::Task<> _save();

    bool incarca() const { return m_incarca; }
    bool salveaza() const { return m_salveaza; }
    QString text(const QString &cheie) const;
    void setText(const QString &cheie, const QString &text);

private:
    void _arata();
    // True once the server took the settings.
    QCoro::Task<bool> _salveaza();

    ApiBiblioteca &m_api;
    bool m_incarca = true;
    bool m_salveaza = false;
    QString m_eroare;
    QHash<QString, QWidget *> m_editori;
    QStackedLayout *m_pagini = nullptr;
    QWidget *m_formular = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_paginaEroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QPushButton *m_buton = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
