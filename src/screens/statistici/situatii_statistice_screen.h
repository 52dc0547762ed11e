#pragma once

#include "core/statistici/formulare_statistice.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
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

// What the statistical forms screen holds while it is shown.
struct SituatiiStatisticeStare
{
    QStringList _structuri;
    std::optional<QString> _structura; // none: the whole unit
    QSet<QString> _cerute;
    QHash<QString, QJsonObject> _date;
    QHash<QString, QString> _erori;
};

// "/situatii-statistice": the four official statistical forms with their chapters; each
// chapter the server counts shows its table, loaded on its own, with an export.
class SituatiiStatisticeScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatiiStatisticeScreen)
public:
    explicit SituatiiStatisticeScreen(QWidget *parent = nullptr);
    ~SituatiiStatisticeScreen() override;

    const SituatiiStatisticeStare &stare() const { return m_stare; }
    // Tests answer the save dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    void _schimbaStructura(std::optional<QString> structura);
    void _exportChapter(const statistici::_Form &form, const statistici::_Cap &cap);

private:
    struct Corp
    {
        QString cheie;
        const statistici::_Form *form;
        const statistici::_Cap *cap;
        QVBoxLayout *layout;
    };

    QCoro::Task<> _loadStructuri();
    QWidget *_legenda();
    QWidget *_tabFormular(const statistici::_Form &form);
    QWidget *_cardCapitol(const statistici::_Form &form, const statistici::_Cap &cap, QWidget *parent);
    QWidget *_stareSurse(const QList<statistici::_Sursa> &surse, QWidget *parent);
    QPushButton *_btnExport(std::function<void()> actiune, QWidget *parent);
    void _arataStructuri();

    // The load cycle of one data key.
    void _deseneaza(const Corp &corp);
    void _deseneazaCheie(const QString &cheie);
    void _redeseneaza();
    void _incarca(const QString &cheie);
    QCoro::Task<> _load(QString cheie, int cerere, QString raport, QString moment);
    QCoro::Task<> _loadDim(QString cheie, int cerere, QString dim, QString nivel, QString moment);
    QCoro::Task<> _loadVarsteNivel(QString cheie, int cerere, QString nivel, QString moment);
    QCoro::Task<> _loadBacDim(QString cheie, int cerere, QString dim);
    QCoro::Task<> _loadBacCap5(QString cheie, int cerere);
    QCoro::Task<> _asteapta(QString cheie, int cerere, QCoro::Task<QJsonObject> cerereServer);
    bool _esteCurenta(const QString &cheie, int cerere) const;
    void _reusit(const QString &cheie, int cerere, const QJsonObject &raspuns);
    void _esuat(const QString &cheie, int cerere, const QString &text);

    void _exportExcel(const QString &numeFisier, const QList<QList<QVariant>> &tabel);

    SituatiiStatisticeStare m_stare;
    // The request each key waits for; a reply of another (an older choice) is dropped.
    QHash<QString, int> m_cereri;
    int m_contor = 0;
    int m_alegere = 0;
    QList<Corp> m_corpuri;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QLabel *m_an = nullptr;
    QWidget *m_randStructura = nullptr;
    QComboBox *m_structuri = nullptr;
};
