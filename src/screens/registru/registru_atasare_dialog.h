/*
 * Declares the dialog that attaches or replaces an entry's PDF. A caller opens it and, once it is
 * accepted, reads the updated entry from rezultat(); the other getters expose the current choice
 * and the sending state.
 */
#pragma once

#include "core/registru/registru_detaliu.h"
#include "models/registru_modele.h"

#include <QDialog>

#include <optional>

#include <qcoro/qcorotask.h>

class MesajRegistru;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class RegistruSesiune;

// Attaches the scanned PDF to an entry, or replaces it, after checking it on the spot.
class RegistruAtasareDialog final : public QDialog
{
    Q_OBJECT
public:
    // The session is kept by reference and must outlive the dialog and any upload still running;
    // the entry is the dialog's own copy.
    RegistruAtasareDialog(RegistruSesiune &sesiune, DocumentRegistru document, QWidget *parent = nullptr);

    // Empty until an upload succeeds, so a cancelled dialog yields no entry.
    const std::optional<DocumentRegistru> &rezultat() const { return m_rezultat; }
    const std::optional<registru::VerificareAtasare> &verificare() const { return m_verificare; }
    const QString &numeFisier() const { return m_nume; }
    bool trimite() const { return m_trimite; }
    void alege();
    // Does nothing unless an accepted file with its bytes is ready.
    void trimiteFisier();
    void reject() override; // not while sending

private:
    QCoro::Task<void> _trimite();
    void _redraw();
    int _mb() const;

    RegistruSesiune &m_sesiune;
    DocumentRegistru m_document;
    std::optional<DocumentRegistru> m_rezultat;
    std::optional<registru::VerificareAtasare> m_verificare;
    QString m_nume;
    QByteArray m_octeti; // only for a file that fits
    bool m_trimite = false;
    QLabel *m_info = nullptr;
    QLabel *m_nota = nullptr;
    QPushButton *m_alege = nullptr;
    QFrame *m_stare = nullptr;
    QLabel *m_numeText = nullptr;
    QLabel *m_marime = nullptr;
    QProgressBar *m_bara = nullptr;
    QLabel *m_icoanaStare = nullptr;
    QLabel *m_textStare = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_trimiteButon = nullptr;
    QWidget *m_cerc = nullptr;
};
