#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace teste {

// A fresh installation root for one test: $TESSMOR_DIR points at it while the object lives.
class RaizTemporaria {
  public:
    RaizTemporaria();
    ~RaizTemporaria();
    QString caminho() const { return dir_.path(); }
    QString dorvel() const { return dir_.path() + QStringLiteral("/Dorvel"); }

  private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};

}  // namespace teste
