// The timetable screen's activities, teachers, first page and aSc import.
#include "screens/orar/creare_orar_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/orar/asc_import_service.h"
#include "core/orar/import_asc.h"
#include "platform/system/background_worker.h"
#include "platform/ui/file_dialogs.h"
#include "screens/orar/import_asc_dialog.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "widgets/raspuns_dialog.h"

#include <QJsonArray>
#include <QPointer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// The screen keeps the pointer without owning it, so the caller's object must live as long as the
// screen may open a file. Null goes back to the system dialogs, which the screen owns.
void CreareOrarScreen::setFileDialogs(platform::FileDialogs *dialogs)
{
    m_dialoguri = dialogs ? dialogs : m_dialoguriSistem.get();
}

QCoro::Task<> CreareOrarScreen::_reincarcaClaseDupaDialog()
{
    QPointer<CreareOrarScreen> self(this);
    try {
        QList<QJsonObject> clase = co_await ApiService::instance().genOrarClase(_idAn());
        if (!self)
            co_return;
        m_stare.clase = std::move(clase);
        if (m_stare.clasaSelectata) {
            // The selected class may have left the list. Then the first class takes its place, or
            // none when the list is empty, so the load below does not ask for a class that is
            // gone.
            const bool exista = std::any_of(m_stare.clase.cbegin(), m_stare.clase.cend(), [&](const QJsonObject &c) {
                return orar::toInt(c.value(u"cod_clasa_siiir"_s)) == *m_stare.clasaSelectata;
            });
            if (!exista)
                m_stare.clasaSelectata = m_stare.clase.isEmpty()
                    ? std::nullopt : std::optional<int>(orar::toInt(m_stare.clase.first().value(u"cod_clasa_siiir"_s)));
        }
        if (m_stare.clasaSelectata)
            co_await _incarcaClasa(*m_stare.clasaSelectata, false);
    } catch (...) {
    }
    // The redraw also follows a failed request; if the class list itself could not be read, the
    // earlier one is still in m_stare and is what gets drawn.
    if (self)
        _deseneaza();
}

QCoro::Task<> CreareOrarScreen::_dialogActivitati()
{
    QPointer<CreareOrarScreen> self(this);
    QList<QJsonObject> oferite;
    // The pseudo-class is no real class, so it is left out of what the dialog offers.
    for (const QJsonObject &c : std::as_const(m_stare.clase))
        if (orar::toInt(c.value(u"cod_clasa_siiir"_s)) != orar::kPseudoClasa)
            oferite.append(c);
    QPointer<orar_ui::DialogActivitati> dialog = new orar_ui::DialogActivitati(_idAn(), oferite, this);
    co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // The reload does not look at how the dialog was closed.
    if (self)
        co_await _reincarcaClaseDupaDialog();
}

QList<orar::ProfesorUnitate> CreareOrarScreen::_profesoriUnitate() const
{
    return orar::profesoriUnitate(m_stare.propuneri, m_stare.discipline);
}

void CreareOrarScreen::_dialogProfesori()
{
    // The two callbacks use the screen directly, which holds because the dialog is its child and
    // cannot outlive it. open() returns at once, so the dialog deletes itself on closing.
    auto *dialog = new orar_ui::DialogProfesori(
        _profesoriUnitate(), [this](const QString &cnp) { return _culoare(cnp); },
        [this](QString cnp, QString nume) { return _alegeCuloare(std::move(cnp), std::move(nume)); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> CreareOrarScreen::_dialogPrimaPagina(QJsonObject clasa)
{
    QPointer<CreareOrarScreen> self(this);
    const int cod = orar::toInt(clasa.value(u"cod_clasa_siiir"_s));
    const int an = _idAn();
    QJsonObject header;
    bool exista = false;
    try {
        // The lookup lists are fetched at the first opening and kept in m_stare; later openings
        // ask just for the class's own header.
        if (!m_stare.lookupsPrimaPagina) {
            QJsonObject lookups = co_await ApiService::instance().genOrarHeaderLookups(an);
            if (!self)
                co_return;
            m_stare.lookupsPrimaPagina = std::move(lookups);
        }
        const QJsonObject r = co_await ApiService::instance().genOrarHeaderGet(an, cod);
        header = r.value(u"header"_s).toObject();
        exista = r.value(u"exista"_s).toBool();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare prima pagină: "_s + text, true);
        co_return;
    }
    if (!self)
        co_return;
    QPointer<orar_ui::DialogPrimaPagina> dialog = new orar_ui::DialogPrimaPagina(
        json::text(clasa, u"denumire_clasa"), exista, orar::PrimaPagina::initiala(header, clasa), *m_stare.lookupsPrimaPagina, this);
    // Saved with the dialog open: a refusal shows inside it under what was typed.
    auto salvat = std::make_shared<std::optional<QJsonObject>>();
    // The callback runs while the coroutine below waits, so the reply travels through the shared
    // salvat. Year and class code are copied, which ties the save to the class the dialog was
    // opened for. An empty record is not sent: salvat stays empty and the code after the dialog
    // ends quietly.
    dialog->setSalvare([dialog, an, cod, salvat]() -> QCoro::Task<> {
        const QJsonObject inregistrare = dialog ? dialog->valori().inregistrare(cod) : QJsonObject();
        if (inregistrare.isEmpty())
            co_return;
        const QJsonObject r = co_await ApiService::instance().genOrarHeaderSalveaza(an, inregistrare);
        salvat->emplace(r);
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted || !salvat->has_value())
        co_return;
    try {
        _snack((*salvat)->contains(u"id"_s) ? u"Prima pagină salvată."_s : u"Salvat."_s);
        // The list shows details from the first page, such as the specialisation and the
        // missing-catalogue warning, so it is read again; the grid is reloaded only if it shows
        // this very class.
        QList<QJsonObject> clase = co_await ApiService::instance().genOrarClase(an);
        if (!self)
            co_return;
        m_stare.clase = std::move(clase);
        if (m_stare.clasaSelectata == cod)
            co_await _incarcaClasa(cod, false);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare prima pagină: "_s + text, true);
    }
    if (self)
        _deseneaza();
}

QCoro::Task<> CreareOrarScreen::_importAsc()
{
    QPointer<CreareOrarScreen> self(this);
    // An import does not start over other work that holds the screen busy.
    if (m_stare.busy)
        co_return;
    std::optional<platform::PickedFile> fisier;
    try {
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        fisier = co_await m_dialoguri->openFileAsync(this, u"Selectează fișierul Excel exportat din aSc Orare"_s, filtre);
    } catch (...) {
        if (self)
            _snack(u"Import aSc: "_s + mesajEroare(std::current_exception()), true);
        co_return;
    }
    if (!self)
        co_return;
    // No file means that the picker was cancelled, which needs no message.
    if (!fisier)
        co_return;
    const int an = _idAn();
    _setBusy(true);
    _snack(u"Se citește fișierul aSc (poate dura 10-30 s)…"_s);
    std::optional<AscOrar> orar;
    QJsonObject analiza;
    try {
        QByteArray bytes = fisier->bytes;
        // The parsing is handed to m_cititorAsc, a background worker, because a large workbook
        // takes many seconds and would freeze the window. The screen stays busy through the
        // parsing and the server's analysis.
        orar = co_await AscImportService::parseInIsolate(*m_cititorAsc, std::move(bytes));
        if (!self)
            co_return;
        analiza = co_await ApiService::instance().genOrarImportAnalizeaza(an, orar::ImportAscStare(*orar, {}, {}).cerereAnaliza(false));
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self) {
            // Busy must be lifted on this path too, or the blocked buttons would stay off after a
            // failed import.
            _setBusy(false);
            _snack(u"Import aSc: "_s + text, true);
        }
        co_return;
    }
    if (!self)
        co_return;
    _setBusy(false);
    // Collects the codes of the classes that already have a proposal. A missing key and an
    // explicit null both count as having none.
    QSet<int> cuPropunere;
    for (const QJsonObject &c : std::as_const(m_stare.clase))
        if (!c.value(u"propunere"_s).isNull() && !c.value(u"propunere"_s).isUndefined())
            cuPropunere.insert(json::text(c, u"cod_clasa_siiir").toInt());
    // The parsed timetable is moved into the dialog, so orar must not be read after this line.
    QPointer<orar_ui::ImportAscDialog> dialog = new orar_ui::ImportAscDialog(an, std::move(*orar), analiza, cuPropunere, this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // The summary has to be taken before the dialog is released; if the dialog is already gone the
    // list is empty.
    const QList<QJsonObject> rezumat = dialog ? dialog->rezultat() : QList<QJsonObject>();
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    const orar::ImportAscStare::Raport raport = orar::ImportAscStare::raport(rezumat);
    // An import can touch many classes, so the whole screen is reloaded before the totals are
    // announced. The counts come from the dialog's summary, not from the reloaded data.
    co_await _incarcaTot();
    if (!self)
        co_return;
    _snack(u"Import aSc Orare: "_s + QString::number(raport.ore) + u" ore la "_s + QString::number(raport.clase) + u" clase."_s);
    if (!raport.linii.isEmpty())
        _arataAvertismente(u"Import aSc Orare — observații"_s, raport.linii);
}
