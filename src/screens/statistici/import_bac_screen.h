#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace platform {
class FileDialogs;
}
namespace statistici_ui {
class RandProgres;
}

struct ImportBacStare
{
    bool busy = false;
    QString progres;
    QString sesiune = QStringLiteral("iulie");
    QList<QJsonObject> sesiuni; // as the server reports them
    int total = 0;
};

// "/import-bac": the BAC results workbook of one exam session, read and checked here, sent
// whole; the sessions already imported for the year, and their deletion.
class ImportBacScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportBacScreen)
public:
    explicit ImportBacScreen(QWidget *parent = nullptr);
    ~ImportBacScreen() override;

    const ImportBacStare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    void _import();
    void _sterge(std::optional<QString> sesiunea = std::nullopt);
    QCoro::Task<> _incarcaStatus();

private:
    QCoro::Task<> _importa();
    QCoro::Task<> _stergeConfirmat(std::optional<QString> sesiunea);
    static int _idAn();
    void _seteazaBusy(bool busy, const QString &progres = {});
    void _arata();
    void _eroare(const QString &text);

    ImportBacStare m_stare;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QLabel *m_an = nullptr;
    QVBoxLayout *m_listaSesiuni = nullptr;
    QComboBox *m_sesiune = nullptr;
    statistici_ui::RandProgres *m_progres = nullptr;
    QPushButton *m_importa = nullptr;
    QPushButton *m_stergeTot = nullptr;
};
