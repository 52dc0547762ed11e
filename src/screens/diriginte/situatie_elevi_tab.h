#pragma once

#include "core/diriginte/situatie_raport.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

class SituatieEleviView;

// The form tutor's "Situația elevilor": the pupils' situation view over the tutor's scripts,
// its reports saved under Documents/Diriginte. Kept while another tab is shown.
class SituatieEleviTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieEleviTab)
public:
    explicit SituatieEleviTab(QWidget *parent = nullptr);

    SituatieEleviView *view() const { return m_view; }

    // The report's header from "diriginte_info" of the catalogue list; the empty header
    // when it is not a map.
    static SituatieAntet antetDin(const QJsonObject &lista);
    static QCoro::Task<SituatieAntet> incarcaAntet(QJsonObject brut);

private:
    SituatieEleviView *m_view;
};
