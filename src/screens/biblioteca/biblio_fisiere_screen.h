#pragma once

#include "widgets/lista_carduri.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QProgressBar;
class QPushButton;
namespace platform {
class BackgroundWorker;
class FileDialogs;
}

// One digital file and its access codes (loaded at the first unfolding; a failed load shows
// its error and the next unfolding tries again). Its rows live in the screen's card list.
class _FisierTile final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_FisierTile)
public:
    _FisierTile(ApiBiblioteca &api, QJsonObject fisier, QWidget *gazda);

    int _idFisier() const;
    const QJsonObject &fisier() const { return m_fisier; }
    void setFisier(QJsonObject fisier) { m_fisier = std::move(fisier); }
    // Loads the codes unless they are loaded or loading.
    void laDesfasurare();
    QCoro::Task<> _loadCoduri();
    QCoro::Task<> _emiteCod();
    QCoro::Task<> revoca(QJsonObject cod);

    const std::optional<QList<QJsonObject>> &coduri() const { return m_coduri; }
    bool incarca() const { return m_incarca; }
    QString eroare() const { return m_eroare; }
    // The file's heading and, under it, the codes' heading with its state or its codes.
    kit::GrupCard grup() const;

Q_SIGNALS:
    void schimbat();

private:
    ApiBiblioteca &m_api;
    QJsonObject m_fisier;
    QPointer<QWidget> m_gazda;
    std::optional<QList<QJsonObject>> m_coduri;
    bool m_incarca = false;
    QString m_eroare;
};

// The digital files of one title: upload, delete, and each file's access codes.
class BiblioFisiereScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioFisiereScreen)
public:
    BiblioFisiereScreen(int idTitlu, QString titlu, QWidget *parent = nullptr);
    ~BiblioFisiereScreen() override;

    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _reload();
    // Picks a file, reads it in the background and uploads it.
    void _incarca();
    QCoro::Task<> _sterge(QJsonObject fisier);

    const QList<QJsonObject> &fisiere() const { return m_fisiere; }
    bool incarca() const { return m_incarca; }
    bool urca() const { return m_urca; }
    QList<_FisierTile *> tiles() const;

private:
    void _arata();
    void _arataButon();
    void _laActiune(int rand, const QString &cheie);
    QCoro::Task<> _trimite(QString nume, QByteArray bytes);

    ApiBiblioteca &m_api;
    int m_idTitlu;
    QList<QJsonObject> m_fisiere;
    bool m_incarca = true;
    bool m_urca = false;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    platform::BackgroundWorker *m_cititor = nullptr;
    QList<_FisierTile *> m_tiles;
    kit::ListaCarduri *m_lista = nullptr;
    QPushButton *m_butonIncarca = nullptr;
    QProgressBar *m_progresIncarcare = nullptr;
};
