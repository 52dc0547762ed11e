#pragma once

#include "screens/statistici/statistici_ui.h"

#include <QJsonObject>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QVBoxLayout;

struct ImportBacStare : statistici_ui::StareImport
{
    QString sesiune = QStringLiteral("iulie");
    QList<QJsonObject> sesiuni; // as the server reports them
    int total = 0;
};

// "/import-bac": the BAC results workbook of one exam session, read and checked here, sent
// whole; the sessions already imported for the year, and their deletion.
class ImportBacScreen final : public statistici_ui::EcranImport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportBacScreen)
public:
    explicit ImportBacScreen(QWidget *parent = nullptr);
    ~ImportBacScreen() override;

    const ImportBacStare &stare() const { return m_stare; }

    void _sterge(std::optional<QString> sesiunea = std::nullopt);
    QCoro::Task<> _incarcaStatus() override;

private:
    statistici_ui::StareImport &_stareImport() override { return m_stare; }
    void _arata() override;
    QCoro::Task<> _importa() override;
    QCoro::Task<> _stergeConfirmat(std::optional<QString> sesiunea);
    static int _idAn();

    ImportBacStare m_stare;

    QVBoxLayout *m_listaSesiuni = nullptr;
    QComboBox *m_sesiune = nullptr;
};
