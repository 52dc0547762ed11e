#include "widgets/alege_data.h"

#include "widgets/dialog_data.h"
#include "widgets/raspuns_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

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

QCoro::Task<std::optional<QTime>> alegeOra(QWidget *parinte, QString titlu, QTime start)
{
    auto *dialog = new QDialog(parinte);
    dialog->setObjectName(QStringLiteral("alegeOra"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(dialog);
    auto *camp = new QTimeEdit(start.isValid() ? start : QTime(8, 0), dialog);
    camp->setObjectName(QStringLiteral("ora"));
    camp->setDisplayFormat(QStringLiteral("HH:mm"));
    l->addWidget(camp);
    auto *butoane = new QDialogButtonBox(dialog);
    butoane->addButton(QStringLiteral("Renunță"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("renunta"));
    butoane->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    QObject::connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(butoane, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    l->addWidget(butoane);
    auto ales = std::make_shared<std::optional<QTime>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [ales, camp] { *ales = camp->time(); });
    co_await raspunsDialog(dialog);
    co_return *ales;
}

} // namespace kit
