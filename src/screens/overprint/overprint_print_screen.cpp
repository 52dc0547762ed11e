/*
 * Shows one record's overprint page, lets the user shift it in millimetres to fit a pre-printed
 * form, and prints or exports it as PDF. The state lives in m_stare: handlers change it, then
 * _redeseneaza copies it to the widgets. A preview asks m_kind for a PDF, rasterizes it on a
 * background worker and shows the result turned a quarter turn, with m_contor discarding answers
 * that a later request has replaced. Printing and export request a separate PDF and stay closed
 * until the school's calibration has been read. The classes at the end differ only in the
 * OverprintKind they pass.
 */
#include "screens/overprint/overprint_print_screen.h"

#include "widgets/cerc_rotitor.h"
#include "widgets/comutator.h"

#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "foundation/json_util.h"
#include "core/overprint/diplome_prefs.h"
#include "core/router.h"
#include "platform/system/background_worker.h"
#include "platform/system/standard_folders.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/ui/print_pdf.h"
#include "screens/overprint/overprint_layout_editor_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pagini_stare.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

QLabel *indiciu(const QString &text, QWidget *parent)
{
    QLabel *l = kit::textSecundar(text, parent);
    kit::fontLaMarime(l, 11);
    return l;
}

// Quiet time after the last calibration arrow before the preview is requested again, so a series
// of quick clicks costs one PDF instead of one per click.
constexpr int kDebouncePrintMs = 450;
constexpr int kRasterTimeoutMs = 20000;
// At 130 dpi an A4 page becomes about 1075 x 1520 pixels (210 / 25.4 * 130 and 297 / 25.4 * 130).
// It affects only the preview image; printing works from the PDF bytes.
constexpr qreal kRasterDpi = 130;
const QColor kVerdeOverprint(0xFF4CAF50);
const QColor kRosuOverprint(0xFFF44336);
const QColor kVerdeExport(0xFF388E3C);

// The preview: the page turned a quarter turn, dragged with the mouse, zoomed by the wheel.
class VederePanZoomOverprint final : public QGraphicsView
{
public:
    using QGraphicsView::QGraphicsView;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // The two factors are reciprocal, so one step up followed by one step down returns to the
        // same scale. The base handler is not called, which keeps the wheel from scrolling the
        // view as well.
        const qreal f = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        scale(f, f);
        event->accept();
    }
};

// The screen's message bars, removed before a new step of the export speaks.
void ascundeSnackuriPrint(QWidget *host)
{
    // Only direct children are searched, so bars belonging to nested widgets stay. Each bar is
    // hidden at once because deleteLater waits for the event loop, and the old bar would otherwise
    // still be visible beside the new one.
    for (kit::SnackBar *bara : host->findChildren<kit::SnackBar *>(Qt::FindDirectChildrenOnly)) {
        bara->hide();
        bara->deleteLater();
    }
}

// A grey hint of the panel, 11 px.
// A switch at the right of its name, with the subtitle under the name.
QHBoxLayout *randComutator(kit::Comutator *comutator, const QString &titlu, const QString &subtitlu, QWidget *parent)
{
    // The layout is returned without a parent: the caller has to add it to another layout, which
    // then takes ownership. The labels are already children of the given parent widget.
    auto *rand = new QHBoxLayout;
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    auto *nume = new QLabel(titlu, parent);
    nume->setBuddy(comutator);
    texte->addWidget(nume);
    auto *sub = kit::textSecundar(subtitlu, parent);
    kit::fontLaMarime(sub, 11);
    texte->addWidget(sub);
    rand->addLayout(texte, 1);
    comutator->setToolTip(titlu);
    comutator->setAccessibleName(titlu);
    rand->addWidget(comutator, 0, Qt::AlignVCenter);
    return rand;
}

QLabel *titluSectiune(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// Order matters here: the panel and the preview area create the widgets that _redeseneaza writes
// to without null checks, so both must exist before the first redraw. The asynchronous reading of
// preferences and calibration starts last, when the screen is complete.
OverprintPrintScreen::OverprintPrintScreen(OverprintKind kind, QJsonObject inregistrare, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_inregistrare(std::move(inregistrare))
{
    setObjectName(u"overprintPrintScreen"_s);
    kit::suprafata(this, kit::Suprafata::pagina);
    // The print step is held as a callable in a member, and _printDirect goes through it. This
    // default shows the system print dialog and sends the PDF once the user accepts.
    m_tiparire = [](QWidget *screen, const QByteArray &pdf, const QString &job) {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setDocName(job);
        auto *dialog = new QPrintDialog(printer, screen);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog does not own the printer, so this handler frees it after printPdf has
        // finished with it. finished is emitted for acceptance and for cancelling alike, so both
        // ways release it.
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, pdf, screen](int result) {
            if (result == QDialog::Accepted && !platform::printPdf(pdf, printer) && screen)
                kit::snack(screen, u"Tipărirea nu a pornit."_s, kRosuOverprint);
            delete printer;
        });
        // open() returns immediately, unlike exec(), so the caller's PDF reference may be gone
        // when the user answers. That is why the handler above captures the bytes by value.
        dialog->open();
    };
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebouncePrintMs);
    connect(m_debounce, &QTimer::timeout, this, [this] { _refreshPreview(); });
    m_raster = new platform::BackgroundWorker(this);

    const QString nume = json::textForm(m_inregistrare.value(u"nume"_s)) + u' '
        + json::textForm(m_inregistrare.value(u"prenume"_s));
    auto bara = kit::baraEcran(m_kind.titluTiparire + nume, this);
    auto *editor = kit::butonBaraPictograma(u"edit_location_alt"_s, u"Editează așezarea câmpurilor"_s, u"editeazaAsezarea"_s, bara.bara);
    connect(editor, &QToolButton::clicked, this, [this] { _deschideEditor(); });
    m_reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă preview"_s, u"reincarcaPreview"_s, bara.bara);
    connect(m_reincarca, &QToolButton::clicked, this, [this] { _refreshPreview(); });
    bara.layout->addWidget(editor);
    bara.layout->addWidget(m_reincarca);

    auto *root = kit::coloanaCuBara(this, bara.bara);
    auto *corp = new QHBoxLayout;
    corp->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(320);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_panou());
    corp->addWidget(scroll);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::VLine);
    corp->addWidget(linie);
    corp->addWidget(_previewArea(), 1);
    root->addLayout(corp, 1);

    // Puts the default state on screen straight away: until the calibration is read, the arrows,
    // Reset, Save, print and export are disabled.
    _redeseneaza();
    kit::ruleazaFundal(_initPrefs());
}

OverprintPrintScreen::~OverprintPrintScreen() = default;

// Builds the left column and fills the widget members that _redeseneaza updates later. Texts that
// depend on the state, such as those of the print and export buttons, are left empty here.
QWidget *OverprintPrintScreen::_panou()
{
    auto *panou = new QWidget;
    // The panel is 320 wide: its longest actions ("Tipărește direct la imprimantă — FAȚA 1")
    // fit beside the scroll bar only with narrower margins and padding.
    panou->setObjectName(u"panouTiparire"_s);
    panou->setStyleSheet(u"#panouTiparire QPushButton{padding:0 6px;min-width:0;}"_s);
    auto *l = new QVBoxLayout(panou);
    l->setContentsMargins(8, 12, 8, 12);

    // A form of one face has no face to choose: the sections count from calibration.
    const bool cuFete = m_kind.fete > 1;
    int sectiune = 0;
    // Each call takes the next number, so the calls must follow the visual order of the sections.
    // With several faces the titles run from 1 to 4; with one face, the hidden title uses up
    // number 1 and the reset below gives it back, so calibration is 1 and printing is 3.
    const auto numar = [&sectiune](const QString &titlu) -> QString { return QString::number(++sectiune) + u". "_s + titlu; };
    auto *titluFete = titluSectiune(numar(u"Alege fața"_s), panou);
    titluFete->setVisible(cuFete);
    if (!cuFete)
        sectiune = 0;
    l->addWidget(titluFete);
    auto *fete = new QHBoxLayout;
    auto *grup = new QButtonGroup(panou);
    // With a single face its button is still created and then hidden, so m_fete holds one button
    // per face in both cases. The object name, for example "fata2", is also what _redeseneaza
    // compares to find the selected button.
    for (int f = 1; f <= m_kind.fete; ++f) {
        auto *b = new QPushButton(u"Fața "_s + QString::number(f), panou);
        b->setObjectName(u"fata"_s + QString::number(f));
        b->setCheckable(true);
        const QString pictograma = f == 1 ? u"badge"_s : u"table_chart"_s;
        QIcon icon;
        icon.addPixmap(kit::pixmapPictograma(pictograma, AppTheme::primary, 18), QIcon::Normal, QIcon::Off);
        icon.addPixmap(kit::pixmapPictograma(pictograma, Qt::white, 18), QIcon::Normal, QIcon::On);
        b->setIcon(icon);
        b->setStyleSheet(u"QPushButton:checked { background: #0D47A1; color: white; font-weight: bold; }"
                         u"QPushButton:!checked { background: white; color: #1565C0; border: 1px solid #1565C0; }"_s);
        grup->addButton(b, f);
        fete->addWidget(b);
        m_fete.append(b);
        // clicked, unlike toggled, is not emitted by setChecked, so _redeseneaza can mark the
        // selected face without starting another face change and preview.
        connect(b, &QPushButton::clicked, this, [this, f] { alegeFata(f); });
        b->setVisible(cuFete);
    }
    l->addLayout(fete);
    m_descriere = kit::textSecundar({}, panou, u"font-size: 11px;"_s);
    m_descriere->setObjectName(u"descriereFata"_s);
    m_descriere->setVisible(cuFete);
    l->addWidget(m_descriere);

    if (cuFete)
        l->addSpacing(8);
    l->addWidget(titluSectiune(numar(u"Calibrare poziție (mm)"_s), panou));
    l->addWidget(
        indiciu(u"Mută textul să se încadreze pe tipizat. + dreapta/jos."_s, panou));
    m_pad = _padDirectional();
    l->addWidget(m_pad);
    m_pereche = titluSectiune({}, panou);
    m_pereche->setObjectName(u"perecheCalibrare"_s);
    m_pereche->setAlignment(Qt::AlignCenter);
    l->addWidget(m_pereche);
    m_eroareCalibrare = kit::textEroare(u"eroareCalibrare"_s, panou);
    l->addWidget(m_eroareCalibrare);
    m_reincearcaCalibrare = new QPushButton(u"Reîncearcă"_s, panou);
    m_reincearcaCalibrare->setObjectName(u"reincearcaCalibrare"_s);
    m_reincearcaCalibrare->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 18));
    connect(m_reincearcaCalibrare, &QPushButton::clicked, this, [this] { _reincearcaCalibrare(); });
    l->addWidget(m_reincearcaCalibrare, 0, Qt::AlignCenter);
    auto *butoane = new QHBoxLayout;
    m_resetCalibrare = new QPushButton(u"Reset"_s, panou);
    m_resetCalibrare->setObjectName(u"resetCalibrare"_s);
    // Sets only the current face to 0, and only in memory: the stored calibration changes when
    // Save is pressed. The preview is refreshed at once, since a single click needs no debounce.
    connect(m_resetCalibrare, &QPushButton::clicked, this, [this] {
        if (!m_stare.calibrareCitita)
            return;
        overprint::seteazaFata(m_stare.calibrare, m_stare.fata, 0, 0);
        _redeseneaza();
        _refreshPreview();
    });
    m_resetCalibrare->setIcon(kit::pictograma(u"restart_alt"_s, Qt::white, 18));
    m_salveazaCalibrare = new QPushButton(u"Salvează"_s, panou);
    m_salveazaCalibrare->setObjectName(u"salveazaCalibrare"_s);
    m_salveazaCalibrare->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    connect(m_salveazaCalibrare, &QPushButton::clicked, this, [this] { _salveazaCalibrare(); });
    butoane->addWidget(m_resetCalibrare);
    butoane->addWidget(m_salveazaCalibrare);
    l->addLayout(butoane);

    const auto linie = [panou](const QString &nume) {
        QFrame *f = kit::linieSeparare(panou);
        f->setObjectName(nume);
        return f;
    };
    l->addSpacing(8);
    l->addWidget(linie(u"separarePreview"_s));
    l->addWidget(titluSectiune(numar(u"Preview"_s), panou));
    m_fundal = new kit::Comutator(panou);
    m_fundal->setObjectName(u"fundalFormular"_s);
    connect(m_fundal, &QCheckBox::toggled, this, [this](bool on) {
        // _redeseneaza calls setChecked, which emits toggled when the value differs. By then the
        // state already holds that value, so this test ends the call and prevents a redraw and a
        // preview request from inside a redraw.
        if (on == m_stare.fundal)
            return;
        m_stare.fundal = on;
        _redeseneaza();
        _refreshPreview();
    });
    l->addLayout(randComutator(m_fundal, u"Fundal formular"_s, u"doar verificare — NU se tipărește"_s, panou));
    m_caroiaj = new kit::Comutator(panou);
    m_caroiaj->setObjectName(u"caroiaj"_s);
    connect(m_caroiaj, &QCheckBox::toggled, this, [this](bool on) {
        // The same guard as for the background, and it also avoids writing a preference back just
        // after reading it: when _initPrefs loads true, setChecked(true) arrives here with the
        // state already true.
        if (on == m_stare.caroiaj)
            return;
        m_stare.caroiaj = on;
        // Unlike the background, which stays in this screen's state, the grid choice is stored as
        // a preference, so the layout editor and this screen can share it.
        DiplomePrefs::setCaroiaj(on);
        _refreshPreview();
    });
    l->addLayout(randComutator(m_caroiaj, u"Caroiaj 10mm"_s, u"comun cu editorul de așezare"_s, panou));
    m_majuscule = new QLabel(m_kind.textMajuscule, panou);
    m_majuscule->setObjectName(u"notaMajuscule"_s);
    m_majuscule->setWordWrap(true);
    kit::textInCuloare(m_majuscule, QColor(0xFF3F51B5));
    kit::fontLaMarime(m_majuscule, 10.5);
    l->addWidget(m_majuscule);

    l->addSpacing(8);
    l->addWidget(linie(u"separareTiparire"_s));
    l->addWidget(titluSectiune(numar(u"Tipărire"_s), panou));
    l->addWidget(indiciu(cuFete ? u"Trimite DIRECT la imprimantă, la 100% (A4, fără fit/zoom) — esențial pt "
                                            u"suprapunerea pe tipizat. O față pe rând, apoi întorci coala."_s
                                          : u"Trimite DIRECT la imprimantă, la 100% (A4, fără fit/zoom) — esențial pt "
                                            u"suprapunerea pe tipizat."_s,
                                   panou));
    m_tipareste = new QPushButton(panou);
    m_tipareste->setObjectName(u"tiparesteDirect"_s);
    kit::varianta(m_tipareste, kit::Varianta::succes);
    connect(m_tipareste, &QPushButton::clicked, this, [this] { _printDirect(); });
    l->addWidget(m_tipareste);
    m_exporta = new QPushButton(panou);
    m_exporta->setObjectName(u"exportaPdf"_s);
    kit::varianta(m_exporta, kit::Varianta::contur);
    m_exporta->setIcon(kit::pictograma(u"picture_as_pdf"_s, AppTheme::primary, 18));
    connect(m_exporta, &QPushButton::clicked, this, [this] { _exportPdf(); });
    l->addWidget(m_exporta);
    if (!m_kind.notaExport.isEmpty())
        l->addWidget(kit::textSecundar(m_kind.notaExport, panou, u"font-size: 11px;"_s));
    m_avertisment = new QLabel(panou);
    m_avertisment->setObjectName(u"avertismentFundal"_s);
    m_avertisment->setWordWrap(true);
    m_avertisment->setTextFormat(Qt::PlainText);
    kit::suprafata(m_avertisment, kit::Suprafata::avertisment);
    m_avertisment->setStyleSheet(u"padding:8px;"_s);
    l->addWidget(m_avertisment);
    l->addStretch(1);
    return panou;
}

// Lays the four arrows around a plain icon in a 3 x 3 grid whose corners stay empty. Each arrow
// only passes its direction to bump, and the size of a step comes from overprint::pasPad.
QWidget *OverprintPrintScreen::_padDirectional()
{
    auto *pad = new QWidget;
    auto *g = new QGridLayout(pad);
    // The arrows say which way they move the print, for a screen reader and on hover.
    const auto sageata = [&](const QString &icon, const QString &nume, const QString &spune, overprint::SageataPad s,
                             int rand, int col) {
        auto *b = new QToolButton(pad);
        b->setIcon(kit::pictograma(icon, AppTheme::primary, 24));
        b->setIconSize(QSize(24, 24));
        b->setObjectName(nume);
        b->setToolTip(spune);
        b->setAccessibleName(spune);
        b->setMinimumSize(40, 36);
        // This handler outlives the function, so it copies s; the enclosing lambda may capture by
        // reference because it runs only during construction.
        connect(b, &QToolButton::clicked, this, [this, s] { bump(s); });
        g->addWidget(b, rand, col, Qt::AlignCenter);
    };
    sageata(u"arrow_upward"_s, u"padSus"_s, u"Mută în sus"_s, overprint::SageataPad::Sus, 0, 1);
    sageata(u"arrow_back"_s, u"padStanga"_s, u"Mută la stânga"_s, overprint::SageataPad::Stanga, 1, 0);
    auto *centru = new QLabel(pad);
    centru->setPixmap(kit::pixmapPictograma(u"open_with"_s, QColor(0x75, 0x75, 0x75), 24));
    g->addWidget(centru, 1, 1, Qt::AlignCenter);
    sageata(u"arrow_forward"_s, u"padDreapta"_s, u"Mută la dreapta"_s, overprint::SageataPad::Dreapta, 1, 2);
    sageata(u"arrow_downward"_s, u"padJos"_s, u"Mută în jos"_s, overprint::SageataPad::Jos, 2, 1);
    return pad;
}

// Builds a stack of two pages: index 0 is the image with its loading layer, index 1 the error
// page. _redeseneaza switches by these numbers, so the order of the addWidget calls must not
// change.
QWidget *OverprintPrintScreen::_previewArea()
{
    m_preview = new QStackedWidget(this);
    auto *zona = new QWidget(m_preview);
    kit::suprafata(zona, kit::Suprafata::pagina);
    auto *l = new QGridLayout(zona);
    l->setContentsMargins(0, 0, 0, 0);
    m_scene = new QGraphicsScene(zona);
    // One pixmap item lives as long as the scene, and _arataRaster only replaces its picture. The
    // empty pixmap lets the item exist before the first preview is ready.
    m_pixmap = m_scene->addPixmap(QPixmap());
    m_pixmap->setTransformationMode(Qt::SmoothTransformation);
    m_view = new VederePanZoomOverprint(m_scene, zona);
    m_view->setObjectName(u"previewOverprint"_s);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    l->addWidget(m_view, 0, 0);
    // The loading layer covers the old image and lets it show through.
    m_strat = new QWidget(zona);
    m_strat->setObjectName(u"stratIncarcare"_s);
    m_strat->setAttribute(Qt::WA_StyledBackground);
    m_strat->setStyleSheet(u"background: rgba(0, 0, 0, 0x66);"_s);
    auto *sl = new QVBoxLayout(m_strat);
    sl->addWidget(new kit::InelProgres(36, Qt::white, m_strat), 0, Qt::AlignCenter);
    // The layer takes the same grid cell as the view. It was created after the view, so it is
    // stacked above it, and it catches the mouse while visible.
    l->addWidget(m_strat, 0, 0);
    m_preview->addWidget(zona);

    // The kit's error page with the hint under the text.
    const kit::PaginaEroare eroare = kit::paginaEroare(m_preview, 40, [this] { _refreshPreview(); });
    // The cast and the insert position 3 below both depend on how kit::paginaEroare builds its
    // page: a vertical layout with the text ahead of that position. A change there has to be
    // followed here.
    auto *el = qobject_cast<QVBoxLayout *>(eroare.pagina->layout());
    m_textEroare = eroare.text;
    m_textEroare->setObjectName(u"eroarePreview"_s);
    kit::ton(m_textEroare, kit::Ton::eroare);
    el->insertWidget(3, kit::textSecundar(m_kind.indiciuEroare, eroare.pagina, u"font-size: 11px;"_s), 0,
                     Qt::AlignCenter);
    eroare.reincearca->setObjectName(u"reincearcaPreview"_s);
    m_preview->addWidget(eroare.pagina);
    return m_preview;
}

// The one place where m_stare reaches the widgets. It can be called any number of times, also in
// the middle of a request, because it only reads the state; a handler that changes m_stare has to
// call it, directly or through _refreshPreview, for the change to show.
void OverprintPrintScreen::_redeseneaza()
{
    const int fata = m_stare.fata;
    for (QPushButton *b : std::as_const(m_fete))
        b->setChecked(b->objectName() == u"fata"_s + QString::number(fata));
    m_descriere->setText(m_kind.descriereFata(fata));
    const auto [ox, oy] = overprint::perecheFata(m_stare.calibrare, fata);
    // One decimal is shown: a pair of 0.5 and -1 reads "X: 0.5   Y: -1.0 mm".
    m_pereche->setText(u"X: "_s + QString::number(ox, 'f', 1) + u"   Y: "_s + QString::number(oy, 'f', 1) + u" mm"_s);
    m_fundal->setChecked(m_stare.fundal);
    m_caroiaj->setChecked(m_stare.caroiaj);
    m_majuscule->setVisible(m_stare.majuscule);
    const QString dupaFata = m_kind.fete > 1 ? u" — FAȚA "_s + QString::number(fata) : QString();
    m_tipareste->setText(u"Tipărește direct la imprimantă"_s + dupaFata);
    m_exporta->setText(u"Exportă PDF (salvează / arhivă)"_s + dupaFata);
    const bool calibrat = m_stare.calibrareCitita;
    m_pad->setEnabled(calibrat);
    m_resetCalibrare->setEnabled(calibrat);
    m_salveazaCalibrare->setEnabled(calibrat);
    m_eroareCalibrare->setText(m_stare.eroareCalibrare);
    m_eroareCalibrare->setVisible(!m_stare.eroareCalibrare.isEmpty());
    m_reincearcaCalibrare->setVisible(!m_stare.eroareCalibrare.isEmpty());
    m_reincearcaCalibrare->setEnabled(!m_stare.citesteCalibrare);
    // Two separate conditions: ocupat blocks a second job while a PDF is being made, and calibrat
    // blocks output before the school's offsets are known. The job methods test both again on
    // entry.
    m_tipareste->setEnabled(!m_stare.ocupat && calibrat);
    m_exporta->setEnabled(!m_stare.ocupat && calibrat);
    kit::cercRotitor(m_tipareste, m_stare.ocupat, Qt::white);
    // The printer icon is set only when no job is running, so a redraw during a job does not
    // replace what cercRotitor put on the button.
    if (!m_stare.ocupat)
        m_tipareste->setIcon(kit::pictograma(u"print"_s, Qt::white, 18));
    m_avertisment->setText(m_stare.fundal ? m_kind.avertismentFundal
                                          : u"⚠️ Tipărește la 100% (fără „fit to page\"). Întâi testează cu fundal pornit."_s);
    m_reincarca->setEnabled(!m_stare.incarca);
    // The error text alone decides which page is in front, so clearing m_stare.eroare is enough to
    // return to the image.
    m_preview->setCurrentIndex(m_stare.eroare.isEmpty() ? 0 : 1);
    m_textEroare->setText(m_stare.eroare);
    m_strat->setVisible(m_stare.incarca);
}

QCoro::Task<> OverprintPrintScreen::_initPrefs()
{
    // The screen can be closed while a coroutine is suspended. The QPointer lives in the
    // coroutine's frame and turns null with the screen, so after each co_await it must be tested
    // before a member is used; the other coroutines here follow the same pattern.
    QPointer<OverprintPrintScreen> self(this);
    m_stare.majuscule = m_kind.majuscule();
    m_stare.caroiaj = DiplomePrefs::getCaroiaj();
    _redeseneaza();
    co_await _loadCalibrare();
    if (!self)
        co_return;
    // The preview is requested even when the calibration could not be read, using the offsets
    // m_stare holds at that moment. A failed read blocks output and calibration changes, not
    // looking at the page.
    co_await _refreshPreview();
}

// Reads the school's offsets and records the outcome in m_stare. Errors end here as text instead
// of being thrown, so callers check calibrareCitita to learn whether the read succeeded.
QCoro::Task<> OverprintPrintScreen::_loadCalibrare()
{
    QPointer<OverprintPrintScreen> self(this);
    m_stare.citesteCalibrare = true;
    _redeseneaza();
    QString eroare;
    try {
        const CalibrareOverprint c = co_await m_kind.calibrareGet();
        if (!self)
            co_return;
        m_stare.calibrare = c;
        m_stare.calibrareCitita = true;
    } catch (const std::exception &error) {
        eroare = faraExceptie(mesajEroare(error));
    } catch (...) {
        eroare = u"Eroare"_s;
    }
    // A second test is needed because an exception skips the one inside the try block, and the
    // screen may have closed during a failed read too.
    if (!self)
        co_return;
    m_stare.citesteCalibrare = false;
    // Offsets of 0 in place of the school's would print off the form's boxes, and a save
    // would write them over the stored ones.
    m_stare.eroareCalibrare = eroare.isEmpty() ? QString()
                                               : u"Calibrarea școlii nu a putut fi citită; tipărirea și exportul "
                                                 u"așteaptă o citire reușită.\n"_s
                                                     + eroare;
    _redeseneaza();
}

QCoro::Task<> OverprintPrintScreen::_reincearcaCalibrare()
{
    QPointer<OverprintPrintScreen> self(this);
    if (m_stare.citesteCalibrare)
        co_return;
    // The button hides once the read succeeds: the focus goes on to what waited for it.
    const bool dinButon = m_reincearcaCalibrare->hasFocus();
    // The focus was noted before this call because _loadCalibrare disables the button while
    // reading, and a disabled widget loses the focus.
    co_await _loadCalibrare();
    if (!self || !m_stare.calibrareCitita)
        co_return;
    // This works only after the load: its final redraw has enabled the print button, and a
    // disabled widget does not accept the focus. When the focus was elsewhere, it is left there.
    if (dinButon)
        m_tipareste->setFocus(Qt::OtherFocusReason);
    co_await _refreshPreview();
}

// Moves the current face by one step in memory. The numbers change at once while the preview waits
// for the debounce, so five clicks less than 450 ms apart give five redraws and one PDF request.
void OverprintPrintScreen::bump(overprint::SageataPad sageata)
{
    if (!m_stare.calibrareCitita)
        return;
    overprint::adaugaLaFata(m_stare.calibrare, m_stare.fata, overprint::pasPad(sageata));
    _redeseneaza();
    _scheduleRefresh();
}

void OverprintPrintScreen::_scheduleRefresh()
{
    // start() on a running timer begins the interval again, so the wait counts from the latest
    // click.
    m_debounce->start();
}

// Offsets are kept per face, so after the switch the pair shown and the preview use those of the
// new face; unsaved shifts of the previous face remain in m_stare.calibrare.
void OverprintPrintScreen::alegeFata(int fata)
{
    m_stare.fata = fata;
    _redeseneaza();
    _refreshPreview();
}

// Requests a PDF for the current state, then hands it to the worker to become an image. It returns
// once the raster is started; the result arrives later through _arataRaster or _esecPreview, which
// clear the loading state.
QCoro::Task<> OverprintPrintScreen::_refreshPreview()
{
    QPointer<OverprintPrintScreen> self(this);
    // This request already carries the latest offsets, so a pending debounced refresh would only
    // repeat it.
    m_debounce->stop();
    // The number identifies this request. If request 8 starts while 7 is waiting, the answer to 7
    // fails the esteUltima test and is dropped, whichever arrives first.
    const int numar = m_contor.urmatoarea();
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _redeseneaza();
    const auto [ox, oy] = overprint::perecheFata(m_stare.calibrare, m_stare.fata);
    // Filled before the first co_await, so the PDF matches the state at the time of the request
    // even if the user changes a switch while waiting.
    CererePdfOverprint cerere{overprint::idInregistrare(m_inregistrare), m_stare.fata, ox, oy,
                              m_stare.fundal, m_stare.caroiaj, m_stare.majuscule};
    QByteArray pdf;
    try {
        pdf = co_await m_kind.pdfBytes(cerere);
    } catch (const std::exception &error) {
        if (self)
            _esecPreview(numar, faraExceptie(mesajEroare(error)));
        co_return;
    }
    if (!self || !m_contor.esteUltima(numar))
        co_return;
    // A stale raster is cancelled by the next one; a raster late by 20 s is a failure.
    auto *ceas = new QTimer(this);
    ceas->setSingleShot(true);
    // The timer deletes itself whatever it finds. One left over from a replaced request fires
    // without effect, because its number is no longer the last.
    connect(ceas, &QTimer::timeout, this, [this, numar, ceas] {
        ceas->deleteLater();
        if (m_contor.esteUltima(numar) && m_stare.incarca) {
            m_raster->cancel();
            _esecPreview(numar, u"Previzualizarea nu a fost gata în 20 de secunde."_s);
        }
    });
    ceas->start(kRasterTimeoutMs);
    // The work receives its own copy of the PDF bytes and uses no member of the screen, since it
    // runs away from the interface thread. Only the first page, index 0, is drawn.
    m_raster->run([pdf](const platform::CancelToken &) { return platform::rasterizeReadablePdfPage(pdf, 0, kRasterDpi); },
                  [this, numar, ceas](QImage imagine) {
                      ceas->stop();
                      ceas->deleteLater();
                      _arataRaster(numar, imagine);
                  },
                  [this, numar, ceas](const QString &mesaj) {
                      ceas->stop();
                      ceas->deleteLater();
                      _esecPreview(numar, faraExceptie(mesaj));
                  });
}

// Takes a finished raster, drops it if a newer request exists, and otherwise ends the loading
// state. m_stare.eroare was cleared when the request began, so the redraw brings the image page to
// the front.
void OverprintPrintScreen::_arataRaster(int numar, const QImage &imagine)
{
    if (!m_contor.esteUltima(numar))
        return;
    m_stare.imagine = imagine;
    m_stare.incarca = false;
    // A document without pages leaves the area empty, not the last image standing for it.
    if (imagine.isNull()) {
        m_pixmap->setPixmap(QPixmap());
    } else {
        m_pixmap->setPixmap(QPixmap::fromImage(imagine));
        m_pixmap->setTransformOriginPoint(0, 0);
        m_pixmap->setRotation(90);
        // Turning 90 degrees clockwise about the top left corner places the image to the left of x
        // = 0, so it is moved right by its height. A 1075 x 1520 image then fills the scene from
        // (0, 0) to (1520, 1075).
        m_pixmap->setPos(imagine.height(), 0);
        m_scene->setSceneRect(m_pixmap->sceneBoundingRect());
        // fitInView replaces the view's scale, so a zoom made with the wheel lasts until the next
        // raster arrives.
        m_view->fitInView(m_pixmap, Qt::KeepAspectRatio);
    }
    _redeseneaza();
}

// Common end for a failed request, a failed raster and the timeout. The test of the number keeps
// an old failure from covering a newer preview. The message must not be empty, since _redeseneaza
// shows the error page only for a non-empty text.
void OverprintPrintScreen::_esecPreview(int numar, const QString &mesaj)
{
    if (!m_contor.esteUltima(numar))
        return;
    m_stare.incarca = false;
    m_stare.eroare = mesaj;
    _redeseneaza();
}

// Makes the PDF for paper or file with the current offsets of the selected face. It is requested
// anew instead of reusing the preview's bytes, which may contain the background or the grid.
QCoro::Task<QByteArray> OverprintPrintScreen::_pdfDeTiparit()
{
    const auto [ox, oy] = overprint::perecheFata(m_stare.calibrare, m_stare.fata);
    // Never the background nor the grid on paper, whatever the preview shows.
    CererePdfOverprint cerere{overprint::idInregistrare(m_inregistrare), m_stare.fata, ox, oy, false, false,
                              m_stare.majuscule};
    co_return co_await m_kind.pdfBytes(cerere);
}

// Returns true when the record must not be printed, after showing the reason itself, so callers
// just leave. The check is optional: a kind without one, or an empty answer from it, lets the job
// continue.
bool OverprintPrintScreen::_opresteLaGreseala()
{
    const QString greseala = m_kind.greseala ? m_kind.greseala(m_inregistrare) : QString();
    if (!greseala.isEmpty())
        kit::snack(this, u"Nu se tipărește: "_s + greseala, kRosuOverprint);
    return !greseala.isEmpty();
}

// Shared frame for printing and plain export: check, mark busy, get the PDF, pass it to foloseste,
// clear the busy mark. The callback runs inside the try block, so a standard exception it throws
// is shown as a message bar like a failed request.
QCoro::Task<> OverprintPrintScreen::_cuPdfDeTiparit(std::function<void(const QByteArray &)> foloseste)
{
    QPointer<OverprintPrintScreen> self(this);
    // The check of the record comes last because it can show a message; a click during a running
    // job or before calibration ends without one.
    if (m_stare.ocupat || !m_stare.calibrareCitita || _opresteLaGreseala())
        co_return;
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        const QByteArray pdf = co_await _pdfDeTiparit();
        // The callbacks capture the screen's this pointer, so they may run only while the screen
        // still exists.
        if (self)
            foloseste(pdf);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, faraExceptie(mesajEroare(error)), kRosuOverprint);
    }
    if (!self)
        co_return;
    m_stare.ocupat = false;
    _redeseneaza();
}

QCoro::Task<> OverprintPrintScreen::_printDirect()
{
    // The busy state covers making the PDF, not the user's time in the print dialog: the default
    // m_tiparire opens the dialog and returns at once.
    return _cuPdfDeTiparit([this](const QByteArray &pdf) {
        m_tiparire(this, pdf, m_kind.fete > 1 ? m_kind.prefixJob + QString::number(m_stare.fata) : m_kind.prefixJob);
    });
}

QCoro::Task<> OverprintPrintScreen::_exportPdf()
{
    // The kind chooses between two exports: one that goes through scrieExportCuCopie and reports
    // with dialogs, and one that writes a single file to the downloads folder, or to documents
    // when no downloads folder is found.
    if (m_kind.exportCuCopie) {
        co_await _exportCuCopie();
        co_return;
    }
    QCoro::Task<> exporta = _cuPdfDeTiparit([this](const QByteArray &pdf) {
        QString folder = platform::downloadsFolder();
        if (folder.isEmpty())
            folder = platform::documentsFolder();
        const QString nume = overprint::numeExport(m_kind.prefixExport, m_kind.implicitExport, m_inregistrare,
                                                   m_stare.fata, m_stare.fundal, QTime::currentTime());
        // The name carries the second: an export of the same face in that second replaces it.
        const QString cale = QDir(folder).filePath(nume);
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed or
        // partial write leaves an existing file of that name untouched. The exception thrown below
        // becomes a message bar in _cuPdfDeTiparit.
        QSaveFile fisier(cale);
        if (!fisier.open(QIODevice::WriteOnly) || fisier.write(pdf) != pdf.size() || !fisier.commit())
            throw AppError(u"Nu s-a putut scrie fișierul "_s + cale);
        kit::deschideSiAnunta(this, cale, {.fond = kVerdeOverprint});
    });
    co_await std::move(exporta);
}

// Does its own checks and busy handling instead of using _cuPdfDeTiparit, because it announces the
// wait first and reports failures in a dialog, where a long server message can be read and copied.
QCoro::Task<> OverprintPrintScreen::_exportCuCopie()
{
    QPointer<OverprintPrintScreen> self(this);
    if (m_stare.ocupat || !m_stare.calibrareCitita || _opresteLaGreseala())
        co_return;
    ascundeSnackuriPrint(this);
    kit::snack(this, u"Generez PDF… aștept serverul (câteva secunde)"_s, QColor(), 6000);
    m_stare.ocupat = true;
    _redeseneaza();
    try {
        const QByteArray pdf = co_await _pdfDeTiparit();
        if (!self)
            co_return;
        const QString nume = overprint::numeExport(m_kind.prefixExport, m_kind.implicitExport, m_inregistrare, 0,
                                                   m_stare.fundal, QTime::currentTime());
        // The result carries two paths: cale is the file that gets opened, and copie is the kept
        // copy, empty when there is none. The messages below prefer copie when it exists.
        const overprint::ExportCuCopie e = overprint::scrieExportCuCopie(pdf, nume);
        const bool deschis = platform::openFileWithDefaultHandler(e.cale);
        {
            ascundeSnackuriPrint(this);
            if (deschis) {
                // Only a kept copy is offered in its folder; the temporary file is not the user's.
                kit::SnackBar *bara = e.copie.isEmpty()
                    ? kit::snack(this, overprint::mesajExportDeschis(e), kVerdeExport, 10000)
                    : kit::snack(this, overprint::mesajExportDeschis(e),
                                 kit::actiuneArataInFolder(this, e.copie, u"Arată în Finder"_s), kVerdeExport,
                                 kit::SnackBar::kPersistent);
                bara->setObjectName(u"snackExport"_s);
            } else {
                _dialogText(u"PDF generat"_s,
                            u"Fișierul a fost creat dar nu s-a putut deschide automat.\n\nÎl găsești aici:\n"_s
                                + (e.copie.isEmpty() ? e.cale : e.copie));
            }
        }
    } catch (const std::exception &error) {
        if (self) {
            ascundeSnackuriPrint(this);
            _dialogText(u"Nu am putut genera PDF-ul"_s, u"Detaliu de la server:\n\n"_s + faraExceptie(mesajEroare(error)));
        }
    }
    if (!self)
        co_return;
    m_stare.ocupat = false;
    _redeseneaza();
}

// Shows a text with a single OK button, in a window that does not block the caller and deletes
// itself on closing. The scroll area keeps a long message within the fixed starting size.
void OverprintPrintScreen::_dialogText(const QString &titlu, const QString &text)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogExport"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(d);
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    auto *eticheta = new QLabel(text, scroll);
    eticheta->setObjectName(u"textDialogExport"_s);
    // Plain text keeps characters such as < in a path or server message from being read as markup,
    // and the selectable text lets the user copy the path.
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setWordWrap(true);
    eticheta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(eticheta);
    l->addWidget(scroll);
    auto *ok = kit::subsolDialog(QDialogButtonBox::Ok, d);
    connect(ok, &QDialogButtonBox::accepted, d, &QDialog::accept);
    l->addWidget(ok);
    d->resize(460, 240);
    d->open();
}

// Sends the whole calibration, not just the current face, so shifts made earlier on another face
// are saved too. After a failure the offsets stay in memory and the button can be pressed again.
QCoro::Task<> OverprintPrintScreen::_salveazaCalibrare()
{
    QPointer<OverprintPrintScreen> self(this);
    if (!m_stare.calibrareCitita)
        co_return;
    try {
        co_await m_kind.calibrareSet(m_stare.calibrare);
        if (self)
            kit::snack(this, u"Calibrare salvată pentru școală."_s, kVerdeOverprint);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, faraExceptie(mesajEroare(error)), kRosuOverprint);
    }
}

void OverprintPrintScreen::_deschideEditor()
{
    Router &router = routerProvider();
    // Local copies are made so that the page factory holds its own data and does not depend on
    // this screen's members when it runs.
    const OverprintKind kind = m_kind;
    const QJsonObject inregistrare = m_inregistrare;
    const quint64 key = router.pushPage([kind, inregistrare](QWidget *parent) {
        return new OverprintLayoutEditorScreen(kind, inregistrare, parent);
    });
    router.whenClosed(key, this, [this](const PageResult &) {
        // The grid preference is shared with the editor and may have changed there, so it is read
        // again. Storing it in m_stare before the redraw keeps the switch's toggled handler from
        // treating it as a user's change.
        m_stare.caroiaj = DiplomePrefs::getCaroiaj();
        _redeseneaza();
        _refreshPreview();
    });
}

DiplomePrintScreen::DiplomePrintScreen(QJsonObject inregistrare, QWidget *parent)
    : OverprintPrintScreen(diplomaKind(), std::move(inregistrare), parent)
{
}

AtestatPrintScreen::AtestatPrintScreen(QJsonObject inregistrare, QWidget *parent)
    : OverprintPrintScreen(atestatKind(), std::move(inregistrare), parent)
{
}

// Unlike the two screens above, the kind here also depends on a subtype, which is used only to
// build it and is not stored by this constructor.
CertLingvisticPrintScreen::CertLingvisticPrintScreen(QJsonObject inregistrare, QString subtip, QWidget *parent)
    : OverprintPrintScreen(certLingvisticKind(subtip), std::move(inregistrare), parent)
{
}
