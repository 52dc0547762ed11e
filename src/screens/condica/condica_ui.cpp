#include "screens/condica/condica_ui.h"

#include "widgets/pictograme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace condica_ui {

LimiteData limite()
{
    return LimiteData(QDate(2023, 1, 1), QDate(2030, 1, 1));
}

QVBoxLayout *paginaLista(QStackedWidget *stiva)
{
    auto *pagina = new QWidget(stiva);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    stiva->addWidget(pagina);
    return catalog_ordine_ui::paginaDerulata(l, pagina, 12);
}

ButoaneSalvare butoaneSalvare(QDialog *dialog, const QString &textRenunta, const QString &numeRenunta)
{
    ButoaneSalvare b;
    b.rand = new QHBoxLayout;
    b.rand->addStretch(1);
    b.renunta = new QPushButton(textRenunta, dialog);
    b.renunta->setObjectName(numeRenunta);
    QObject::connect(b.renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    b.rand->addWidget(b.renunta);
    b.salveaza = new QPushButton(kit::pictograma(QStringLiteral("save"), Qt::white, 18), QStringLiteral("Salvează"), dialog);
    b.salveaza->setObjectName(QStringLiteral("salveaza"));
    b.salveaza->setStyleSheet(QStringLiteral("QPushButton{background:#1565C0;color:white;padding:6px 14px;border-radius:4px;}"
                                             "QPushButton:disabled{background:#90A4AE;}"));
    b.rand->addWidget(b.salveaza);
    return b;
}

void arataSalvare(const ButoaneSalvare &butoane, bool salvare)
{
    butoane.renunta->setEnabled(!salvare);
    butoane.salveaza->setEnabled(!salvare);
    butoane.salveaza->setText(salvare ? QStringLiteral("Se salvează...") : QStringLiteral("Salvează"));
}

} // namespace condica_ui
