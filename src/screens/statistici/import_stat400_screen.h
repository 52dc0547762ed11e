#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
namespace platform {
class FileDialogs;
}
namespace statistici_ui {
class RandProgres;
}

struct ImportStat400Stare
{
    bool busy = false;
    QString progres;
    QString moment = QStringLiteral("sfarsit");
    QHash<QString, int> nr;        // per moment, as the server reports it
    QHash<QString, QString> ultim; // the last import's text per moment, when there was one
};

// "/import-stat400": the SIIIR report 400 read by its fixed columns and sent for the start or
// the end of the year; each moment's import can be replaced or deleted.
class ImportStat400Screen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportStat400Screen)
public:
    explicit ImportStat400Screen(QWidget *parent = nullptr);
    ~ImportStat400Screen() override;

    const ImportStat400Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    static QString _momLabel(const QString &moment);
    int _nrImportat() const { return m_stare.nr.value(m_stare.moment); }

    void _import();
    void _stergeAn();
    QCoro::Task<> _incarcaStatus();

private:
    QCoro::Task<> _importa();
    QCoro::Task<> _stergeConfirmat();
    static int _idAn();
    void _seteazaBusy(bool busy, const QString &progres = {});
    void _arata();
    void _eroare(const QString &text);

    ImportStat400Stare m_stare;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QLabel *m_an = nullptr;
    QLabel *m_icon[2] = {};
    QLabel *m_titlu[2] = {};
    QLabel *m_subtitlu[2] = {};
    QComboBox *m_moment = nullptr;
    statistici_ui::RandProgres *m_progres = nullptr;
    QPushButton *m_importa = nullptr;
    QPushButton *m_sterge = nullptr;
};
