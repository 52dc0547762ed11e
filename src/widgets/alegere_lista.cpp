/*
 * Builds a dialog around one list, suspends until it is answered, then returns the row that the
 * click or activation handler stored.
 */
#include "widgets/alegere_lista.h"

#include "widgets/raspuns_dialog.h"

#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace kit {

QCoro::Task<std::optional<int>> alegeDinLista(QWidget *parinte, QString nume, QString titlu, QStringList intrari)
{
    auto *dialog = new QDialog(parinte);
    dialog->setObjectName(nume);
    dialog->setWindowTitle(titlu);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(360);
    auto *l = new QVBoxLayout(dialog);
    auto *lista = new QListWidget(dialog);
    lista->setObjectName(QStringLiteral("alegeri"));
    lista->addItems(intrari);
    l->addWidget(lista);
    // Held outside the dialog, which deletes itself on close, and shared with the handlers; it
    // stays empty unless an entry was taken. Should one click emit both signals, the second stores
    // the same row.
    auto ales = std::make_shared<std::optional<int>>();
    const auto alege = [ales, lista, dialog](QListWidgetItem *item) {
        *ales = lista->row(item);
        dialog->accept();
    };
    QObject::connect(lista, &QListWidget::itemClicked, dialog, alege);
    // Enter on the keyboard's row takes it as a click does.
    QObject::connect(lista, &QListWidget::itemActivated, dialog, alege);
    co_await raspunsDialog(dialog);
    co_return *ales;
}

} // namespace kit
