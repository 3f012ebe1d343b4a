#pragma once

#include "FakePlatform.h"
#include "TestPaths.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace quillnest::test {

// A fresh working catalog, copied from the template the build lays out, with a session on it, a context and
// the fake desktop: what a test of a catalog command starts from. No language is set, so messages show their
// built-in English texts unless a test chooses a language file.
struct CatalogFixture
{
    QTemporaryDir dir;
    FakePlatform fakes;
    AppContext ctx;
    CatalogSession session;

    CatalogFixture()
    {
        ctx.ProgramFolder = programFolder() + QDir::separator();
        ctx.platform = fakes.platform();
        const QString working = DataFiles::workingCatalog(dir.path() + QDir::separator());
        if (!QFile::copy(DataFiles::templateSource(ctx.ProgramFolder), working) ||
            !QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner))
            qFatal("the template catalog could not be copied");
        session.setConnString(working);
    }

    CatalogDatabase open()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            qFatal("the working catalog does not open: %s", qPrintable(catalog.error().description()));
        return std::move(catalog).value();
    }
};

} // namespace quillnest::test
