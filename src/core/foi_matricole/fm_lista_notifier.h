#pragma once

#include "core/sesiune/holder.h"
#include "models/transcript_models.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiFoiMatricole;
class QTimer;

// The documents list of one level, a page at a time, filtered by kind and search text.
struct FmListaState
{
    static constexpr int kPerPage = 50;

    NivelFM nivel = NivelFM::gim;
    std::optional<QString> tipFiltru;   // none: every kind
    int page = 1;
    int perPage = kPerPage;
    QString query;                      // trimmed
    QList<DocumentMaster> rows;
    int total = 0;
    bool loading = false;
    std::optional<QString> error;

    // 1 when nothing matches.
    int numarPagini() const;

    struct Modificari
    {
        std::optional<NivelFM> nivel;
        std::optional<std::optional<QString>> tipFiltru; // set to none clears the filter
        std::optional<int> page;
        std::optional<QString> query;
        std::optional<QList<DocumentMaster>> rows;
        std::optional<int> total;
        std::optional<bool> loading;
        std::optional<QString> error;
        bool clearError = false;
    };
    FmListaState copyWith(const Modificari &m) const;
};

// Owned by the list screen, so a new list starts again at gim, page 1. Only the reply of
// the latest request lands; its rows are read at the level they were asked for.
class FmListaNotifier final : public Holder<FmListaState>
{
public:
    static constexpr int kDebounceMs = 350;

    explicit FmListaNotifier(ApiFoiMatricole &api); // starts the first load at once
    FmListaNotifier();                              // around the one ApiService
    ~FmListaNotifier() override;

    // Never fails: a failure lands in `error`.
    QCoro::Task<> incarca();
    void setPage(int page);
    void setQuery(const QString &text);
    void setTipFiltru(const std::optional<QString> &tip);
    void setNivel(NivelFM nivel);

private:
    void _porneste();

    ApiFoiMatricole &m_api;
    QTimer *m_debounce = nullptr;
    QString m_textAsteptat;
    quint64 m_generatie = 0;
};
