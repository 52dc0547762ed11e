#pragma once

#include "core/documente_word/scim_logic.h"

#include <QDialog>
#include <QMap>

#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
namespace kit {
class GardaModificari;
}

// "Datele unității pentru documente": the unit's type, levels, the director's appointment act
// and, for a private unit, its founder; loaded from and saved to the school server. Closes
// accepted after a save, rejected by "Renunță"; a click outside does not close it.
class _DialogDateUnitate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogDateUnitate)
public:
    explicit _DialogDateUnitate(QWidget *parent);

    static QString etichetaNivel(const QString &cheie) { return scim::etichetaNivel(cheie); }

    const scim::FormDateUnitate &form() const { return m_form; }
    bool incarca() const { return m_incarcare; }
    QString eroareIncarcare() const { return m_eroareIncarcare; }
    QString eroareSalvare() const { return m_eroareSalvare; }
    QPushButton *butonSalveaza() const { return m_salveaza; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _salveaza();
    QCoro::Task<> _alegeData();
    void _alegeTip(const QString &tip);

Q_SIGNALS:
    void stareSchimbata();

private:
    void _construiesteForm();
    void _redeseneaza();

    scim::FormDateUnitate m_form;
    bool m_incarcare = true;
    bool m_salvare = false;
    QString m_eroareIncarcare;
    QString m_eroareSalvare;

    QStackedWidget *m_pagini = nullptr;
    QWidget *m_formular = nullptr;
    QLabel *m_notaIndisponibil = nullptr;
    QPushButton *m_stat = nullptr;
    QPushButton *m_particular = nullptr;
    QMap<QString, QPushButton *> m_niveluri;
    QMap<QString, QLineEdit *> m_campuri;
    QWidget *m_fondator = nullptr;
    QLabel *m_previzualizare = nullptr;
    QFrame *m_eroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
