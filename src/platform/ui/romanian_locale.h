#pragma once

class QCoreApplication;

namespace platform {

// Makes the toolkit's own controls (dialog buttons, message boxes, edit menus, file, print and
// colour dialogs) speak Romanian and sets ro-RO as the default locale for display: dates, month
// and day names, decimal comma. When the Romanian catalogue cannot be loaded the controls stay
// in English. Calling it again does not install a second catalogue. Returns whether the Romanian
// catalogue is in place. It also keeps the C library's number format (printf, strtod) in the
// C locale.
//
// Rule for every module: QLocale() (and the widgets) is for what a person reads; anything that
// is read back by a program (the server wire, JSON, XLSX, CSV, file names) uses the C locale,
// i.e. QString::number / QString::toDouble / QJsonValue / QDate::toString(Qt::ISODate), never
// QLocale().toString or "%L1", which write "3,5" where the wire needs "3.5". The reverse holds
// for display: QDate::toString(format) and QString::number speak C ("March", "3.5"), so texts
// for people go through QLocale().toString.
bool installRomanianLocale(QCoreApplication &app);

} // namespace platform
