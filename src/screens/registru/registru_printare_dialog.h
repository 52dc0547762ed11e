/*
 * Declares the dialog that asks for the whole year, a date range or a number range and has it
 * produced as PDF or Excel. The choices gather in m_cerere, filtre() checks them, and genereaza
 * starts the coroutine that does the work.
 */
#pragma once

#include "core/registru/registru_detaliu.h"
#include "models/registru_modele.h"

#include <QDialog>

#include <optional>

#include <qcoro/qcorotask.h>

class CampDataRegistru;
class MesajRegistru;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QWidget;
class RegistruSesiune;

// The register of a year printed to PDF or exported to a workbook by the server.
class RegistruPrintareDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruPrintareDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent = nullptr);

    registru::ModPrintare mod() const { return m_cerere.mod; }
    void alegeMod(registru::ModPrintare mod);
    void setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa);
    std::optional<registru::FiltrePrintare> filtre();
    const std::optional<QString> &genereaza() const { return m_genereaza; }
    // Starts the work and returns without waiting for it; follow its progress through genereaza()
    // const.
    void genereaza(const QString &tip) { _genereaza(tip); }

private:
    QCoro::Task<void> _genereaza(QString tip);
    void _redraw();

    // The session must outlive the dialog and any request still running.
    RegistruSesiune &m_sesiune;
    AnRegistru m_an;
    registru::CererePrintare m_cerere;
    // Empty when idle, otherwise the kind being made, "excel" or "pdf"; it doubles as the busy
    // flag.
    std::optional<QString> m_genereaza;
    QButtonGroup *m_moduri = nullptr;
    QWidget *m_date = nullptr;
    QWidget *m_numere = nullptr;
    CampDataRegistru *m_deLa = nullptr;
    CampDataRegistru *m_panaLa = nullptr;
    QLineEdit *m_nrDeLa = nullptr;
    QLineEdit *m_nrPanaLa = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_pdf = nullptr;
};
