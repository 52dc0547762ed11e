#pragma once

#include <QJsonObject>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace platform {
class FileDialogs;
}

// How complete the teacher's portfolio is: the global figure, the missing documents, each
// section with its types; the server's status report saved as a PDF. "Generează acum" closes
// the page with the type's code as its result.
class PortofoliuStadiuScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuStadiuScreen)
public:
    struct Stare
    {
        bool loading = true;
        bool exporta = false;
        std::optional<QJsonObject> stadiu;
    };

    explicit PortofoliuStadiuScreen(QWidget *parent = nullptr);
    ~PortofoliuStadiuScreen() override;

    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _load();
    QCoro::Task<> _exportPdf();

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

private:
    void _deseneaza();
    QWidget *_buildTipTile(const QJsonObject &tip, QWidget *parent);
    void _snack(const QString &text, const QColor &culoare);

    Stare m_stare;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QToolButton *m_descarca = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
};
