/*
 * Builds the modal warning that lists the average differences one per row and turns its outcome
 * into an awaited bool. The constructor lays out the widgets and wires the two buttons to reject
 * and accept, so the decision travels only through QDialog's result code.
 * avertizeazaDiferenteMedii skips the dialog for an empty list; otherwise it awaits that code and
 * compares it with Accepted. The two icons are painted by helpers whose coordinates are fractions
 * of the requested side, so the shapes scale with it.
 */
#include "widgets/avertizeaza_diferente_medii.h"

#include <utility>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_theme.h"
#include "services/foaie_matricola_pdf_service.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"

using namespace Qt::StringLiterals;

namespace {

// The title's style sheet spells this colour again as #FF9800, so the two have to change together.
const QColor kPortocaliu = QColor::fromRgba(0xFFFF9800);

// Drawn rather than taken from a font: symbol glyphs are missing on many PCs.
QPixmap triunghiAvertizare(int h, const QColor &culoare)
{
    QPixmap p(h, h);
    // A new pixmap's pixels are undefined until filled; the transparent fill also lets the dialog
    // show around the shape.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath triunghi;
    // For the dialog's h of 48 the apex lies at (24, 3.84) and the base runs along y 43.2, from x
    // 46.08 back to x 1.92.
    triunghi.moveTo(h / 2.0, h * 0.08);
    triunghi.lineTo(h * 0.96, h * 0.9);
    triunghi.lineTo(h * 0.04, h * 0.9);
    triunghi.closeSubpath();
    g.fillPath(triunghi, culoare);
    // The round cap is what makes the single point below a visible dot, as wide as the pen: 4.32
    // px at h 48.
    g.setPen(QPen(Qt::white, h * 0.09, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(h / 2.0, h * 0.36), QPointF(h / 2.0, h * 0.62));
    g.drawPoint(QPointF(h / 2.0, h * 0.76));
    return p;
}

QPixmap cercBifat(int h, const QColor &culoare)
{
    QPixmap p(h, h);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(culoare);
    // Half a pixel stays free on each side so the antialiased edge is not cut off: h 18 gives a
    // circle 17 px across.
    g.drawEllipse(QRectF(0.5, 0.5, h - 1.0, h - 1.0));
    g.setPen(QPen(AppTheme::primary, h * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An open line, so the brush set for the circle does not fill it. At h 18 the tick goes from
    // (5.04, 9.36) down to (7.92, 12.24) and up to (13.32, 6.48).
    g.drawPolyline(QPolygonF({QPointF(h * 0.28, h * 0.52), QPointF(h * 0.44, h * 0.68), QPointF(h * 0.74, h * 0.36)}));
    return p;
}

} // namespace

// The list is read only while the labels are made and no reference to it is kept, so it may go
// away once the constructor returns.
AvertizeazaDiferenteMediiDialog::AvertizeazaDiferenteMediiDialog(const QList<DiferentaMedie> &diferente,
                                                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"avertizeazaDiferenteMedii"_s);
    setModal(true);
    setWindowTitle(u"Diferențe de calcul medii"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(0);

    auto *icon = new QLabel(this);
    icon->setObjectName(u"icon"_s);
    icon->setPixmap(triunghiAvertizare(48, kPortocaliu));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    auto *titlu = new QLabel(u"Diferențe de calcul medii"_s, this);
    titlu->setObjectName(u"titlu"_s);
    titlu->setStyleSheet(u"color: #FF9800; font-weight: bold; font-size: 20px;"_s);
    layout->addWidget(titlu, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    auto *continut = new QWidget(this);
    // Wide enough for a difference line on one row; wrapped labels then get their full height.
    continut->setFixedWidth(500);
    auto *c = new QVBoxLayout(continut);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    auto *intro = new QLabel(u"Mediile calculate din VERIDAN diferă de mediile salvate în arhiva catalogului online "
                             "(cele care apar în statusul „PROMOVAT X.YZ\"):"_s,
                             continut);
    intro->setObjectName(u"intro"_s);
    intro->setWordWrap(true);
    intro->setStyleSheet(u"font-size: 13px;"_s);
    c->addWidget(intro);
    c->addSpacing(12);
    auto *panou = new QFrame(continut);
    panou->setObjectName(u"diferente"_s);
    // The selector names this one frame: QLabel is itself a QFrame, so a plain QFrame rule would
    // also draw a border round each line inside.
    panou->setStyleSheet(u"QFrame#diferente { background: #FFF8E1; border: 1px solid #FFD54F; border-radius: 6px; }"_s);
    auto *linii = new QVBoxLayout(panou);
    linii->setContentsMargins(8, 8, 8, 8);
    linii->setSpacing(0);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    for (const DiferentaMedie &d : diferente) {
        auto *l = new QLabel(FoaieMatricolaPdfService::linieDiferenta(d), panou);
        // Each line gets the same object name, so a lookup by name must ask for all children and
        // not expect one.
        l->setObjectName(u"linie"_s);
        l->setFont(mono);
        l->setWordWrap(true);
        l->setContentsMargins(0, 3, 0, 3);
        linii->addWidget(l);
    }
    c->addWidget(panou);
    c->addSpacing(12);
    auto *nota = new QLabel(u"Diferențele apar de obicei când mediile pe discipline sunt rotunjite individual înainte de "
                            "calcul, sau dacă unele discipline lipsesc din lista de medii. PDF-ul va folosi calculul "
                            "curent VERIDAN."_s,
                            continut);
    nota->setObjectName(u"nota"_s);
    nota->setWordWrap(true);
    nota->setStyleSheet(u"font-style: italic; font-size: 11px;"_s);
    c->addWidget(nota);
    layout->addWidget(continut, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *renunta = new QPushButton(u"Renunță"_s, this);
    renunta->setObjectName(u"renunta"_s);
    // A push button in a QDialog is auto-default from the start, so it has to be switched off on
    // both buttons for Enter to press neither.
    renunta->setAutoDefault(false);
    // The theme's text look: a colour of its own over the theme's fill read blue on blue.
    kit::varianta(renunta, kit::Varianta::text);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    butoane->addWidget(renunta);
    auto *genereaza = new QPushButton(u"Am luat la cunoștință — generează PDF"_s, this);
    genereaza->setObjectName(u"genereaza"_s);
    // Confirming must be a deliberate click, not the Enter key.
    genereaza->setAutoDefault(false);
    genereaza->setIcon(QIcon(cercBifat(18, Qt::white)));
    genereaza->setIconSize(QSize(18, 18));
    connect(genereaza, &QPushButton::clicked, this, &QDialog::accept);
    butoane->addWidget(genereaza);
    layout->addLayout(butoane);
}

AvertizeazaDiferenteMediiDialog::~AvertizeazaDiferenteMediiDialog() = default;

// The list comes by value because a coroutine keeps its own copy of such a parameter, so the
// caller's list need not outlive the wait. The screen pointer is used only to parent the dialog,
// before the wait begins.
QCoro::Task<bool> avertizeazaDiferenteMedii(QWidget *ecran, QList<DiferentaMedie> diferente)
{
    if (diferente.isEmpty())
        co_return true;
    auto *dialog = new AvertizeazaDiferenteMediiDialog(diferente, ecran);
    // The dialog deletes itself when it closes, so after the wait only the returned code may be
    // used, not the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    co_return co_await kit::raspunsDialog(dialog) == QDialog::Accepted;
}

