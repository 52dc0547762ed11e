#pragma once

#include "core/sesiune/holder.h"

#include <QJsonObject>
#include <QList>

#include <qcoro/qcorotask.h>

class ApiConturi;

// The school years of the signed-in unit and the selected one.
struct AnScolarState
{
    QList<QJsonObject> ani;     // highest "id_an_scolar" first, records as the server sent them
    int idSelectat = 0;         // 0 (or less): none selected
    int anSelectat = 0;
    bool catalogDeschis = false;
    bool isLoading = false;

    // "—" without a selection, else e.g. "2025/2026".
    QString labelSelectat() const;
};

class AnScolarNotifier final : public Holder<AnScolarState>
{
public:
    AnScolarNotifier();                        // around the one ApiService
    explicit AnScolarNotifier(ApiConturi &api); // tests

    // Loads the years and selects the current one ("an_curent" 1), else the first.
    // Never fails: a failed load only clears the loading flag. Loads may overlap: each
    // lands and re-selects, so the one that finishes last wins, over a year chosen meanwhile.
    QCoro::Task<> load();
    void selectAn(const QJsonObject &an);
    // Tests: back to no years and none selected; a load still under way no longer lands.
    // Sign-out keeps the years until the next menu loads them.
    void reset();

private:
    void _selecteaza(const QJsonObject &an);

    ApiConturi &m_api;
    int m_resetGeneration = 0;
};

AnScolarNotifier &anScolarProvider();
