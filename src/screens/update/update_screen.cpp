/*
 * Blocks the program behind an update card, fetches the new installer and hands it to the system
 * to open. A button press starts a coroutine that downloads the bytes, saves them, pauses, checks
 * the signature and opens the file; a failure on the way returns the card to its button with an
 * error. What is visible follows from one state value that is replaced whole and then drawn, so
 * steps don't touch the progress widgets themselves. Network, signature check, opening and
 * quitting come in as replaceable functions, and a final dialog stays up until the user quits.
 */
#include "screens/update/update_screen.h"

#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/api_service.h"
#include "core/app_constants.h"
#include "core/build_info.h"
#include "platform/system/signature_verifier.h"
#include "platform/system/desktop_opener.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace {

// Wrapping is on by default here; callers that need a single line, like the version row, switch it
// off afterwards. The parent owns the returned label.
QLabel *label(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    l->setWordWrap(true);
    return l;
}

// The grey arrow between the two versions.
QLabel *sageataVersiuni(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(u"arrow_forward"_s, QColor(0x9E, 0x9E, 0x9E), 18));
    return l;
}

// Writes all the bytes or says why not.
std::optional<QString> writeInstaller(const QString &path, const QByteArray &bytes)
{
    // The result of mkpath needs no check of its own: without the folder, the open below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The order matters: QSaveFile writes to a temporary file and only commit puts it under the
    // final name. A failed open, a short write or a failed commit therefore leaves an earlier file
    // at this path as it was, and the partial data is dropped with the object.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"Fișierul nu a putut fi scris: "_s + file.errorString();
    return std::nullopt;
}

} // namespace

// Evaluated as the constructor's default argument, so the application object must already exist:
// the folder of the program is asked from it.
UpdateScreen::Deps UpdateScreen::defaultDeps()
{
    Deps deps;
    deps.download = [] { return ApiService::downloadUpdate(); };
    deps.verify = [](const QString &path) {
        return platform::verifyPublisherSignature(path, QStringLiteral(VERIDAN_INSTALLER_PUBLISHER));
    };
    deps.open = [](const QString &path) { return platform::openFileWithDefaultHandler(path); };
    // Ends the event loop directly with code 0, without first asking the windows to close.
    deps.quit = [] { QCoreApplication::exit(0); };
    deps.folder = QCoreApplication::applicationDirPath();
    // An installed copy's folder is read-only for a user, and the forced update would never get past it.
    deps.fallbackFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/actualizari"_s;
    return deps;
}

UpdateScreen::UpdateScreen(int serverVersion, QString serverMessage, Deps deps, QWidget *parent)
    : QWidget(parent), m_serverVersion(serverVersion), m_serverMessage(std::move(serverMessage)),
      m_deps(std::move(deps))
{
    setObjectName(u"updateScreen"_s);
    setProperty("role", u"page"_s);
    // A plain QWidget subclass doesn't paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch();
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    outer->addStretch();

    auto *card = new QFrame(this);
    card->setProperty("role", u"card"_s);
    card->setMaximumWidth(500);
    kit::umbra(card, 8);
    row->addStretch();
    // The card has the only non-zero stretch in the row, so it takes the width first, up to its
    // 500 maximum; the spacers on both sides share the rest and keep it centred.
    row->addWidget(card, 1);
    row->addStretch();

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(16);

    auto *badge = new QLabel(card);
    badge->setFixedSize(104, 104);
    badge->setAlignment(Qt::AlignCenter);
    kit::cerc(badge, kit::Ton::avertisment, 104, false);
    badge->setPixmap(kit::pixmapPictograma(u"system_update"_s, QColor(0xE6, 0x51, 0x00), 64));
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto *title = label(u"Actualizare disponibilă"_s, u"color:#1565C0; font-size:22px; font-weight:bold;"_s, card);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *versions = new QFrame(card);
    // QLabel derives from QFrame, so the first rule would also draw a box around each label
    // inside; the second rule takes it away.
    versions->setStyleSheet(u"QFrame{background:#F5F5F5; border:1px solid #E0E0E0; border-radius:6px;}"
                            u"QLabel{border:none; background:transparent;}"_s);
    auto *versionsRow = new QHBoxLayout(versions);
    versionsRow->addStretch();
    for (QLabel *part : {label(u"Versiunea dvs: "_s + QString::number(AppConstants::buildNumber),
                               u"color:#616161; font-size:13px;"_s, versions),
                         sageataVersiuni(versions),
                         label(u"Versiunea nouă: "_s + QString::number(m_serverVersion),
                               u"color:#2E7D32; font-size:13px; font-weight:bold;"_s, versions)}) {
        part->setWordWrap(false);
        versionsRow->addWidget(part);
    }
    versionsRow->addStretch();
    layout->addWidget(versions);

    if (!m_serverMessage.isEmpty()) {
        auto *message = label(m_serverMessage,
                              u"background:rgba(21,101,192,0.05); border:1px solid rgba(21,101,192,0.2);"
                              u"border-radius:6px; padding:12px; font-size:13px;"_s,
                              card);
        message->setObjectName(u"serverMessage"_s);
        message->setAlignment(Qt::AlignCenter);
        layout->addWidget(message);
    }

    auto *platform = label(u"Platformă: windows"_s, u"color:#757575; font-size:11px;"_s, card);
    platform->setAlignment(Qt::AlignCenter);
    layout->addWidget(platform);

    m_error = label({}, {}, card);
    m_error->setObjectName(u"errorBlock"_s);
    m_error->setProperty("role", u"errorBlock"_s);
    // The error icon stands at the block's left; the text starts after it.
    auto *semn = new QHBoxLayout(m_error);
    semn->setContentsMargins(10, 0, 0, 0);
    auto *pictograma = new QLabel(m_error);
    pictograma->setObjectName(u"errorIcon"_s);
    pictograma->setPixmap(kit::pixmapPictograma(u"error"_s, AppTheme::error, 18));
    pictograma->setStyleSheet(u"border: none; background: transparent; padding: 0;"_s);
    semn->addWidget(pictograma, 0, Qt::AlignLeft | Qt::AlignVCenter);
    semn->addStretch();
    m_error->setIndent(26);
    layout->addWidget(m_error);

    m_bar = new QProgressBar(card);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    m_progressText = label({}, u"color:#757575; font-size:12px;"_s, card);
    m_progressText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressText);

    m_button = new QPushButton(kit::pictograma(u"download"_s, Qt::white, 20), u"Descarcă actualizarea"_s, card);
    m_button->setObjectName(u"downloadButton"_s);
    m_button->setProperty("role", u"success"_s);
    m_button->setMinimumHeight(48);
    m_button->setStyleSheet(u"font-size:15px;"_s);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { _downloadUpdate(); });

    auto *footer = label(u"Aplicația nu poate fi utilizată până la actualizare."_s,
                         u"color:#757575; font-size:11px; font-style:italic;"_s, card);
    footer->setAlignment(Qt::AlignCenter);
    layout->addWidget(footer);

    // Draws the initial idle state once all the widgets exist. It calls render and not setState,
    // so no stateChanged is emitted during construction.
    render();
}

UpdateScreen::~UpdateScreen() = default;

// The name depends only on the version, for example 57 gives "veridan3_update_v57.exe", so
// downloading the same version again replaces the earlier file.
QString UpdateScreen::installerPath(const QString &folder, int serverVersion)
{
    return QDir(folder).filePath(u"veridan3_update_v"_s + QString::number(serverVersion) + u".exe"_s);
}

// Each limit belongs to the next stage: 0.2 is still downloading, exactly 0.7 is already saving,
// and 1.0 is complete.
QString UpdateScreen::progressText(double progress)
{
    if (progress < 0.7)
        return u"Se descarcă actualizarea..."_s;
    if (progress < 1.0)
        return u"Se salvează fișierul..."_s;
    return u"Descărcare completă!"_s;
}

// The state is stored and drawn before the signal goes out, so a listener that reads state() or
// the widgets sees the new values.
void UpdateScreen::setState(const UpdateScreenState &state)
{
    m_state = state;
    render();
    emit stateChanged();
}

// The bar with its text and the button exclude each other: while downloading is true there is no
// button to press, which keeps a second download from starting. Progress becomes a whole
// percentage, 0.7 giving 70.
void UpdateScreen::render()
{
    m_error->setVisible(m_state.errorText.has_value());
    m_error->setText(m_state.errorText.value_or(QString()));
    m_bar->setVisible(m_state.downloading);
    m_bar->setValue(qRound(m_state.progress * 100));
    m_progressText->setVisible(m_state.downloading);
    m_progressText->setText(progressText(m_state.progress));
    m_button->setVisible(!m_state.downloading);
}

// Returns nothing on success, else the text to show. The file is opened only after its signature
// passes, and the check runs again on each call, including the one from the final dialog.
std::optional<QString> UpdateScreen::verifyAndOpen(const QString &path)
{
    if (auto failure = m_deps.verify(path))
        return failure;
    if (!m_deps.open(path))
        return u"Fișierul nu a putut fi deschis."_s;
    return std::nullopt;
}

QCoro::Task<> UpdateScreen::_downloadUpdate()
{
    // The screen can be destroyed while the coroutine is suspended, so this guard is tested after
    // each co_await, before any member is touched.
    QPointer<UpdateScreen> self(this);
    // The empty error also clears the message left by a previous failed attempt. The progress
    // values mark fixed stages, not bytes received.
    setState({true, 0.1, std::nullopt});
    setState({true, 0.2, std::nullopt});
    const std::optional<QByteArray> bytes = co_await m_deps.download();
    if (!self)
        co_return;
    // An empty reply counts as a failed download, so no empty installer is written. Setting
    // downloading to false brings the button back for another try.
    if (!bytes || bytes->isEmpty()) {
        setState({false, m_state.progress, u"Nu s-a putut descărca actualizarea.\nVerificați conexiunea la internet."_s});
        co_return;
    }
    setState({true, 0.7, std::nullopt});
    QString path = installerPath(m_deps.folder, m_serverVersion);
    std::optional<QString> failure = writeInstaller(path, *bytes);
    // The second attempt replaces the first result: success clears the failure, and if both
    // folders fail, the user sees the error of the fallback folder. The path changes too, so the
    // later steps use the file really written.
    if (failure && !m_deps.fallbackFolder.isEmpty()) {
        path = installerPath(m_deps.fallbackFolder, m_serverVersion);
        failure = writeInstaller(path, *bytes);
    }
    if (!failure) {
        setState({true, 1.0, std::nullopt});
        // The event loop runs during this pause, so the full bar and its text can be painted
        // before the check and the opening begin.
        co_await QCoro::sleepFor(m_deps.pauseBeforeOpen);
        if (!self)
            co_return;
        failure = verifyAndOpen(path);
    }
    if (failure) {
        // Both write failures and check or open failures end here. The progress reached is kept in
        // the state, though the bar is hidden.
        setState({false, m_state.progress, u"Eroare la descărcare:\n"_s + *failure});
        co_return;
    }
    // On success downloading stays true, so the download button doesn't return behind the dialog.
    showDoneDialog(path);
}

void UpdateScreen::showDoneDialog(const QString &path)
{
    auto *dialog = new QDialog(this);
    m_doneDialog = dialog;
    dialog->setObjectName(u"updateDoneDialog"_s);
    dialog->setModal(true);
    dialog->setWindowTitle(u"Actualizare descărcată"_s);
    // Only its two buttons close it: neither a click outside nor Esc.
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Esc ends in reject, which hides the dialog and emits this signal; opening it again at once
    // keeps it on screen.
    connect(dialog, &QDialog::rejected, dialog, &QDialog::open);

    auto *layout = new QVBoxLayout(dialog);
    auto *icon = new QLabel(dialog);
    icon->setPixmap(kit::pixmapPictograma(u"check_circle"_s, AppTheme::success, 48));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *title = label(u"Actualizare descărcată"_s, u"font-size:18px; font-weight:bold;"_s, dialog);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *content = label(u"Instalați actualizarea și apoi reporniți aplicația."_s, u"font-weight:bold;"_s, dialog);
    content->setAlignment(Qt::AlignCenter);
    layout->addWidget(content);
    layout->addSpacing(12);
    auto *file = label(u"Fișier: "_s + QDir::toNativeSeparators(path), u"font-family:monospace; font-size:11px;"_s, dialog);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);

    auto *buttons = new QHBoxLayout;
    auto *reopen = new QPushButton(kit::pictograma(u"folder_open"_s, AppTheme::primary, 18), u"Deschid din nou fișierul"_s, dialog);
    reopen->setObjectName(u"reopenButton"_s);
    reopen->setProperty("role", u"flat"_s);
    auto *close = new QPushButton(kit::pictograma(u"exit_to_app"_s, Qt::white, 18), u"Închid aplicația"_s, dialog);
    close->setObjectName(u"quitButton"_s);
    close->setProperty("role", u"danger"_s);
    buttons->addWidget(reopen);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The path is captured by value because the click comes long after this function's reference
    // argument is gone.
    connect(reopen, &QPushButton::clicked, this, [this, path] { verifyAndOpen(path); });
    connect(close, &QPushButton::clicked, this, [this] { m_deps.quit(); });
    // Returns at once instead of waiting for an answer, so the coroutine that called it can
    // finish; the buttons act later through their connections.
    dialog->open();
}
