#pragma once

// The transcript values asked per argument: one whole document, a page and a search of the
// own pupil base, the template list and one template. Each value is asked once while it is
// watched; `invalidate` asks again, and a new sign-in invalidates every watched value.

#include "foundation/api_errors.h"
#include "core/foi_matricole/stare_async.h"
#include "core/sesiune/holder.h"
#include "models/template_discipline_model.h"
#include "models/transcript_models.h"

#include <QList>
#include <QPointer>

#include <compare>
#include <functional>
#include <optional>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

class ApiFoiMatricole;

// A value of one argument, read by `cerere` from the server client.
template<typename T, typename Arg>
class ValoareFm final : public Holder<StareAsync<T>>
{
public:
    using Cerere = std::function<QCoro::Task<T>(ApiFoiMatricole &api, Arg arg)>;

    ValoareFm(ApiFoiMatricole &api, Arg arg, Cerere cerere)
        : m_api(api), m_arg(std::move(arg)), m_cerere(std::move(cerere))
    {
        _cere();
    }

    const Arg &arg() const { return m_arg; }

protected:
    void build() override { _cere(); }

private:
    // An older reply that arrives after a newer request is dropped.
    QCoro::Task<> _cere()
    {
        QPointer<ValoareFm> self(this);
        const quint64 generatie = ++m_generatie;
        this->publish({});
        try {
            T valoare = co_await m_cerere(m_api, m_arg);
            if (self && generatie == m_generatie)
                this->publish(StareAsync<T>::gata(std::move(valoare)));
        } catch (const std::exception &e) {
            if (self && generatie == m_generatie)
                this->publish(StareAsync<T>::esuat(mesajEroare(e)));
        }
    }

    ApiFoiMatricole &m_api;
    Arg m_arg;
    Cerere m_cerere;
    quint64 m_generatie = 0;
};

struct DocumentFamilyArgs
{
    int id = 0;
    NivelFM::Valoare nivel = NivelFM::gim;
    auto operator<=>(const DocumentFamilyArgs &) const = default;
};

struct BazaProprieListaArgs
{
    int page = 1;
    QString q;
    bool operator==(const BazaProprieListaArgs &) const = default;
    bool operator<(const BazaProprieListaArgs &o) const { return page != o.page ? page < o.page : q < o.q; }
};

struct BazaProprieLista
{
    QList<BazaProprieElev> elevi;
    int total = 0;
};

// The template list per level; none lists every level.
using NivelOptional = std::optional<NivelFM::Valoare>;

using DocumentCompletHolder = ValoareFm<DocumentComplet, DocumentFamilyArgs>;
using BazaProprieListaHolder = ValoareFm<BazaProprieLista, BazaProprieListaArgs>;
using BazaProprieCautaHolder = ValoareFm<QList<BazaProprieElev>, QString>;
using FmTemplateListaHolder = ValoareFm<QList<TemplateDisciplineSummary>, NivelOptional>;
using FmTemplateObtineHolder = ValoareFm<TemplateDiscipline, int>;

HolderFamily<DocumentFamilyArgs, DocumentCompletHolder> &documentCompletProvider();
HolderFamily<BazaProprieListaArgs, BazaProprieListaHolder> &bazaProprieListaProvider();
HolderFamily<QString, BazaProprieCautaHolder> &bazaProprieCautaProvider();
HolderFamily<NivelOptional, FmTemplateListaHolder> &fmTemplateListaProvider();
HolderFamily<int, FmTemplateObtineHolder> &fmTemplateObtineProvider();

// The readers behind the families, for families of another server client (tests).
namespace fm_familii {
QCoro::Task<DocumentComplet> document(ApiFoiMatricole &api, DocumentFamilyArgs args);
QCoro::Task<BazaProprieLista> bazaLista(ApiFoiMatricole &api, BazaProprieListaArgs args);
QCoro::Task<QList<BazaProprieElev>> bazaCauta(ApiFoiMatricole &api, QString q);
QCoro::Task<QList<TemplateDisciplineSummary>> templateLista(ApiFoiMatricole &api, NivelOptional nivel);
QCoro::Task<TemplateDiscipline> templateObtine(ApiFoiMatricole &api, int id);
} // namespace fm_familii

// The holder's state once it has loaded (at once when it has); the holder is kept alive meanwhile.
template<typename H>
QCoro::Task<std::decay_t<decltype(std::declval<H &>().state())>> stareIncarcataFm(std::shared_ptr<H> holder)
{
    while (holder->state().loading)
        co_await qCoro(static_cast<HolderBase *>(holder.get()), &HolderBase::changed);
    co_return holder->state();
}
