#pragma once

#include "screens/statistici/statistici_ui.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;

struct ImportStat400Stare : statistici_ui::StareImport
{
    QString moment = QStringLiteral("sfarsit");
    QHash<QString, int> nr;        // per moment, as the server reports it
    QHash<QString, QString> ultim; // the last import's text per moment, when there was one
};

// "/import-stat400": the SIIIR report 400 read by its fixed columns and sent for the start or
// the end of the year; each moment's import can be replaced or deleted.
class ImportStat400Screen final : public statistici_ui::EcranImport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportStat400Screen)
public:
    explicit ImportStat400Screen(QWidget *parent = nullptr);
    ~ImportStat400Screen() override;

    const ImportStat400Stare &stare() const { return m_stare; }

    static QString _momLabel(const QString &moment);
    int _nrImportat() const { return m_stare.nr.value(m_stare.moment); }

    void _stergeAn();
    QCoro::Task<> _incarcaStatus() override;

private:
    statistici_ui::StareImport &_stareImport() override { return m_stare; }
    void _arata() override;
    QCoro::Task<> _importa() override;
    QCoro::Task<> _stergeConfirmat();
    static int _idAn();

    ImportStat400Stare m_stare;

    QLabel *m_icon[2] = {};
    QLabel *m_titlu[2] = {};
    QLabel *m_subtitlu[2] = {};
    QComboBox *m_moment = nullptr;
};
