// A writer of the program's own code stopped part-way through its write, for the tests of what a
// killed writer leaves and a running one holds: a process of its own, as another copy of the
// program on a shared folder is. Past a size limit the write stops; the program then says
// "gravando" and holds what it wrote until its input closes or it is killed. It also saves a file
// whole where the test process cannot go itself (a file system mounted for it alone).
//   grava_rascunho arquivo <file>               the atomic save of the file
//   grava_rascunho planilha <file>              a spreadsheet saved as the file
//   grava_rascunho pasta <folder> <prefix>      a scratch folder of the prefix in the folder
//   grava_rascunho salva <file>                 a one-line save, whole; its failure is said on
//                                               the standard error (1), or it answers 0
#include "platform/sheet/Planilha.h"
#include "platform/text/ArquivoLinhas.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Says it is stopped and waits, holding every file it has open.
void para(int) {
    const char aviso[] = "gravando\n";
    if (::write(STDOUT_FILENO, aviso, sizeof aviso - 1) < 0) ::_exit(4);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString caminho = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "pasta") == 0 && argc == 4) {
        plat::text::PastaRascunho rascunho;
        if (!rascunho.cria(caminho, QString::fromLocal8Bit(argv[3]))) return 1;
        para(0);
    }
    if (std::strcmp(argv[1], "salva") == 0) {
        try {
            plat::text::gravaLinhas(caminho, {QStringLiteral("42")});
        } catch (const std::exception& e) {
            std::fputs(e.what(), stderr);
            return 1;
        }
        return 0;
    }
    // The write past the limit raises SIGXFSZ, in the midst of it.
    std::signal(SIGXFSZ, para);
    rlimit limite{};
    ::getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return 3;
    if (std::strcmp(argv[1], "arquivo") == 0) {
        plat::text::gravaArquivo(caminho, QByteArray(64 * 1024, 'x'));
    } else if (std::strcmp(argv[1], "planilha") == 0) {
        plat::sheet::Planilha p;
        auto& f = p.folha(QStringLiteral("Vendas"));
        for (int l = 0; l < 2000; ++l) f.texto(l, 0, QStringLiteral("Linha %1 da planilha").arg(l));
        p.grava(caminho);
    } else {
        return 2;
    }
    return 5;  // the limit did not stop it
}
