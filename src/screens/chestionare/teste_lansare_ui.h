#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QDialog;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QWidget;

// What the launches list, the new launch and the results share.
namespace teste_lansare_ui {

// Opens a server link with the system when it is an absolute web address; anything else,
// or a link the system cannot open, is shown in the "Link PDF" dialog as plain text to copy.
void deschideLinkPdf(QWidget *parent, const QString &link);

// A small rounded chip: the icon and the text in `culoare` on that colour at 10 %.
QPushButton *chipMic(const QString &icon, const QString &text, const QColor &culoare, QWidget *parent,
                     const QString &nume = {});
// A selectable chip, blue when chosen.
QPushButton *chipAlegere(const QString &text, bool ales, QWidget *parent, const QString &nume = QStringLiteral("chip"));
// An outlined button in a colour, with an icon.
QPushButton *butonContur(const QString &icon, const QString &text, const QColor &culoare, QWidget *parent,
                         const QString &nume);

// The dialog's closing row at the right: the declining button (rejects) and the confirming
// one, returned for the caller to connect.
QPushButton *butoaneDialog(QDialog *d, QVBoxLayout *l, const QString &nu, const QString &da, const QString &numeDa);

// A load's failure as the questionnaire screens show it on their error page ("Eroare: …").
std::optional<QString> eroareAfisata(const std::optional<QString> &eroare);

// The password field of the forms: masked, with an eye that shows it while checked.
QLineEdit *campParola(const QString &text, QWidget *parent);

// A date (from `prima` to a year from now), then a time of day; the chosen moment with zero
// seconds, nothing when either is cancelled or the parent goes away.
QCoro::Task<std::optional<QDateTime>> alegeDataOra(QWidget *parent, QDateTime curent, QDate prima);

} // namespace teste_lansare_ui
