// The Word engine on a large template: 20,000 runs holding 2,000 placeholders, each cut over
// two runs as word processors store them; `substitute` and the listing with context, then a
// 200-module document from the writer. Prints CPU milliseconds; build in Release.
#include <QCoreApplication>

#include <cstdio>

#include "../bench_masuri.h"
#include "platform/docs/zip_archive.h"
#include "services/docx_generator.h"
#include "services/docx_placeholder_service.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 20000;
constexpr int kPlaceholders = 2000;

QByteArray sablonMare()
{
    QString corp;
    const QString run = u"<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">%1</w:t></w:r>"_s;
    // Each paragraph gets (20,000 - 4,000) / 2,000 = 8 plain runs plus the two that carry its
    // placeholder, 10 in all. The printed run count is exact only while kRuns is a multiple of
    // kPlaceholders and at least twice as large.
    const int simpluPeGrup = (kRuns - 2 * kPlaceholders) / kPlaceholders;
    for (int i = 0; i < kPlaceholders; ++i) {
        corp += u"<w:p>"_s;
        for (int j = 0; j < simpluPeGrup; ++j)
            corp += run.arg(u"Text obișnuit al paragrafului %1, bucata %2. "_s.arg(i).arg(j));
        // The cut falls inside the name: for i = 407 one run ends in "{{camp_" and the next begins
        // with "7}}", so neither holds the whole placeholder. The modulo gives 400 names, each
        // used five times.
        corp += run.arg(u"Valoare: {{camp_"_s) + run.arg(u"%1}} "_s.arg(i % 400));
        corp += u"</w:p>"_s;
    }
    const QString document = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"_s
                             + corp + u"</w:body></w:document>"_s;
    platform::ZipWriter zip;
    zip.add(u"word/document.xml"_s, document.toUtf8());
    return zip.finish();
}

// Runs f once and returns only its CPU time, so a callable hands its result back through a
// captured variable. The callers declare those variables outside the call, which also keeps
// freeing the final results out of the figure.
template<typename F>
double ms(F &&f)
{
    const double start = bench::cpuSeconds();
    f();
    return (bench::cpuSeconds() - start) * 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray sablon = sablonMare();
    QMap<QString, QString> valori;
    // Covers camp_0 to camp_399, every name in the template. The values hold & and <, which cannot
    // stand raw in XML text, so escaping is part of the work.
    for (int i = 0; i < 400; ++i)
        valori.insert(u"camp_%1"_s.arg(i), u"valoare & <%1>"_s.arg(i));

    QByteArray rezultat;
    const double tSub = ms([&] { rezultat = DocxPlaceholderService::substitute(sablon, valori); });
    QList<ContextPlaceholder> context;
    // Reads the original template, not rezultat, so the placeholders are still there to be found.
    const double tCtx = ms([&] { context = DocxPlaceholderService::extractPlaceholdersWithContext(sablon); });
    QList<QVariantMap> module;
    for (int i = 0; i < 200; ++i)
        module.append({{u"titlu"_s, u"Articolul %1"_s.arg(i)},
                       {u"continut"_s, u"Primul rând al articolului.\nAl doilea rând, ceva mai lung, cu diacritice: ăîșțâ.\n\nUltimul rând."_s}});
    QByteArray document;
    const double tGen = ms([&] { document = DocxGenerator::genereaza(u"Școala"_s, u"15-12-2026"_s, module, u"1/2026"_s); });

    std::printf("template: %d runs, %d cut placeholders (%lld bytes)\n", kRuns, kPlaceholders, static_cast<long long>(sablon.size()));
    std::printf("substitute                      %8.1f ms CPU (%lld bytes out)\n", tSub, static_cast<long long>(rezultat.size()));
    std::printf("extractPlaceholdersWithContext  %8.1f ms CPU (%lld names)\n", tCtx, static_cast<long long>(context.size()));
    std::printf("genereaza, 200 modules          %8.1f ms CPU (%lld bytes)\n", tGen, static_cast<long long>(document.size()));
    // The peak is that of the whole process, building the template included.
    std::printf("peak memory %ld MB\n", bench::peakRssKb() / 1024);
    return 0;
}
