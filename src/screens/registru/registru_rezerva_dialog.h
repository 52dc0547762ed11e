/*
 * Declares the dialog that reserves a batch of numbers in a year's register. The count is kept
 * between 1 and kMaxim by the buttons, rezerva() starts the request, and the signal rezervate
 * carries the numbers once they have been received and shown.
 */
#pragma once

#include "models/registru_modele.h"

#include <QDialog>

#include <optional>

#include <qcoro/qcorotask.h>

class MesajRegistru;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class RegistruSesiune;

// Reserves 1–20 numbers of a year in one request and shows those received.
class RegistruRezervaDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruRezervaDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent = nullptr);

    static constexpr int kMaxim = 20;
    int cate() const { return m_cate; }
    const std::optional<QList<int>> &numere() const { return m_numere; }
    void rezerva();

Q_SIGNALS:
    void rezervate(const QList<int> &numere);

private:
    QCoro::Task<void> _rezerva();
    void _redraw();

    RegistruSesiune &m_sesiune;
    AnRegistru m_an;
    int m_cate = 1;
    // True from the start of a request to its end, whether it succeeds or fails.
    bool m_ocupat = false;
    // Empty until a request succeeds; having a value is what switches the dialog to its result
    // page.
    std::optional<QList<int>> m_numere;
    QStackedWidget *m_vederi = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_unitate = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QPushButton *m_trimite = nullptr;
    QPushButton *m_renunta = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QWidget *m_chips = nullptr;
};
