#pragma once

// The history of the unit's e-mail to its teachers: every mailing grouped by date, newest
// first; a mailing's text, attachment and recipients; and the download of an attachment.

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace istoric_email {

// Loads the mailings (of the whole unit, year 0) and shows them over `ecran`; completes when
// the dialog closes. A failure to load is shown in red and opens nothing.
QCoro::Task<> arataIstoricEmail(QWidget *ecran);
// One mailing's dialog over the history.
QCoro::Task<> destinatari(QWidget *peste, QWidget *ecran, QJsonObject lot);
// Downloads an attachment (recipient 0: the mailing's own) and opens it.
QCoro::Task<> descarca(QWidget *ecran, int idLot, int idDestinatar, QString numeFisier);

} // namespace istoric_email
