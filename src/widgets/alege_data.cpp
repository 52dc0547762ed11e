#include "widgets/alege_data.h"

#include "widgets/dialog_data.h"
#include "widgets/raspuns_dialog.h"

#include <QPointer>

namespace kit {

QCoro::Task<std::optional<QDate>> alegeZi(QWidget *parinte, QString titlu, LimiteData limite, QDate start)
{
    auto *dialog = new DialogData(titlu, limite, start, parinte);
    auto ales = std::make_shared<std::optional<QDate>>();
    QObject::connect(dialog, &DialogData::aleasa, dialog, [ales](QDate zi) { *ales = zi; });
    co_await raspunsDialog(dialog);
    co_return *ales;
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>>
alegeInterval(QWidget *parinte, QString titlu, LimiteData limite, std::optional<std::pair<QDate, QDate>> start)
{
    auto *dialog = new DialogInterval(titlu, limite, start, parinte);
    auto ales = std::make_shared<std::optional<std::pair<QDate, QDate>>>();
    QObject::connect(dialog, &DialogInterval::ales, dialog, [ales](QDate de, QDate pana) { *ales = std::pair(de, pana); });
    co_await raspunsDialog(dialog);
    co_return *ales;
}

} // namespace kit
