#pragma once

#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "widgets/bara_ecran.h"

#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform {
class FileDialogs;
}

namespace kit {
class DialogSimplu;
}

// The frame of the mailing screens (the teachers' e-mail and the pupils' announcements): the
// bar with "Istoric", the two panels under it drawn again at each change of year, the file
// dialogs, the messages, and the signals tests wait for. A screen adds its own bar buttons,
// builds its panels with `_panouri`, then calls `_porneste`.
class EcranTrimitere : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranTrimitere)
public:
    ~EcranTrimitere() override;

    // Tests answer the file dialog.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    virtual QCoro::Task<> _incarca() = 0;
    virtual QCoro::Task<> _istoric() = 0;
    // A row's box ticked or cleared.
    virtual void _comuta(int id, bool bifat) = 0;
    int _idAn() const;

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);
    void gata();

protected:
    explicit EcranTrimitere(QWidget *parent);

    virtual void _deseneaza() = 0;

    void _panouri(int latimeStanga, const QString &numeLista);
    void _porneste();
    void _msg(const QString &text, corespondenta_ui::Culoare culoare, const QString &fisier = {});
    // The title with the selected year and the page for the load; false, the hint shown, when
    // no year is selected.
    bool _paginaAn(const QString &titlu, bool loading);
    // Asks for the file to send into `fisier`; a refusal is told in red.
    void _alegeFisier(std::optional<kit::FisierAles> &fisier, const QString &titlu, const QStringList &filtre,
                      const kit::RefuzMetadate &refuzMetadate, const kit::RefuzContinut &refuzContinut);
    // A send is over: the panels come back and `gata` is told.
    void _dupaTrimitere(bool &sending);
    // The send's confirmation `d` with "Renunță" and "Trimite": true when sent on. Declined,
    // the send is over; gone with the screen, false and nothing more is done.
    QCoro::Task<bool> _confirmaTrimiterea(kit::DialogSimplu *d, bool &sending);

    kit::BaraEcran m_bara{};
    corespondenta_ui::PanouriTrimitere m_p{};
    platform::FileDialogs *m_dialoguri = nullptr;

private:
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    QVBoxLayout *m_root = nullptr;
};
