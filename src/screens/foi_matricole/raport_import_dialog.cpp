/*
 * Builds a modal summary of an Excel import entirely in its constructor: three rows with an icon
 * and a count, a scrollable list of errors if there is at least one, and a default OK button. The
 * report and the local errors are read only while the widgets are built, so the dialog keeps no
 * reference to them and does not follow later changes.
 */
#include "screens/foi_matricole/raport_import_dialog.h"

#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/pictograme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The returned layout has no owner until the caller passes it to addLayout; both labels belong to
// parent from the start. nume becomes the object name of the text label, so each count can be
// looked up on its own.
QHBoxLayout *statRandRaport(const QString &nume, const QString &icon, const QColor &culoare, const QString &text,
                            QWidget *parent)
{
    auto *h = new QHBoxLayout;
    auto *i = new QLabel(parent);
    i->setPixmap(kit::pixmapPictograma(icon, culoare, 22));
    auto *t = new QLabel(text, parent);
    t->setObjectName(nume);
    t->setTextFormat(Qt::PlainText);
    h->addWidget(i);
    h->addWidget(t, 1);
    return h;
}

} // namespace

RaportImportDialog::RaportImportDialog(const RaportImportBaza &raport, const QStringList &eroriLocale, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"raportImportDialog"_s);
    setWindowTitle(u"Raport import Excel"_s);
    setModal(true);
    setMaximumSize(560, 600);
    auto *layout = new QVBoxLayout(this);
    fm_ui::antetDialog(layout, u"upload_file"_s, QColor(0x15, 0x65, 0xC0), 28, u"Raport import Excel"_s, this);

    // Both the count and the list come from this joined list: 2 local errors and 3 from the server
    // show as "5 erori de validare".
    const QStringList erori = eroriLocale + raport.eroriServer;
    layout->addLayout(statRandRaport(u"importati"_s, u"check_circle"_s, QColor(0x2E, 0x7D, 0x32),
                                     QString::number(raport.importati) + u" elevi importați cu succes"_s, this));
    layout->addLayout(statRandRaport(u"sariti"_s, u"skip_next"_s, QColor(0xEF, 0x6C, 0x00),
                                     QString::number(raport.sariti) + u" duplicate sărite (CNP existent în școală)"_s,
                                     this));
    layout->addLayout(statRandRaport(u"erori"_s, u"error"_s, QColor(0xC6, 0x28, 0x28),
                                     QString::number(erori.size()) + u" erori de validare"_s, this));
    if (!erori.isEmpty()) {
        auto *detalii = new QLabel(u"Detalii erori:"_s, this);
        detalii->setStyleSheet(u"font-weight: bold; margin-top: 8px;"_s);
        layout->addWidget(detalii);
        auto *lista = new QPlainTextEdit(this);
        lista->setObjectName(u"detaliiErori"_s);
        lista->setReadOnly(true);
        // Read, not typed into: the dialog opens on "OK", and the box takes focus only when clicked.
        lista->setFocusPolicy(Qt::ClickFocus);
        lista->setPlainText(erori.join(u'\n'));
        lista->setStyleSheet(u"QPlainTextEdit { background: #FFEBEE; font-size: 9pt; }"_s);
        layout->addWidget(lista, 1);
    }
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"ok"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setDefault(true);
    butoane->addWidget(ok);
    layout->addLayout(butoane);
    // Without errors there is no list to make room for, so the window opens lower; both sizes stay
    // within the 560 x 600 maximum.
    resize(520, erori.isEmpty() ? 220 : 460);
}

RaportImportDialog::~RaportImportDialog() = default;
