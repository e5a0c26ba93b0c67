#pragma once

#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "presentation/SettingsDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace vantro::test {

// The settings dialog over a settings file in a folder of its own, with a
// fake preferences store and every link and error box recorded instead of
// shown. The process-wide settings and start-up state are fresh for each test.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("builder");
        QDir(dir.path()).mkpath("work");
        BuilderFolder = Path("builder/");
        WorkFolder = Path("work/");
        ExeFolder = Path("");
        platform.executablePath = Path("Show.scr");
    }

    void TearDown() override
    {
        form.reset();
        ResetGlobals();
    }

    static void ResetGlobals()
    {
        SaverSettings = SettingsRecord{};
        SettingsFile = IniDocument{};
        PackageFound = false;
        for (std::string* path : {&WorkFolder, &BuilderFolder, &ExeFolder, &SaverName, &SettingsPath})
            path->clear();
    }

    std::string Path(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string ReadFile(const std::string& name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Starts as the engine does: the settings file read into the settings.
    void LoadSettings(const std::string& text)
    {
        WriteFile("Show.002", text);
        SettingsFile.Load(Path("Show.002"));
        ReadSettings(SaverSettings, SettingsFile, BuilderFolder);
    }

    // The settings file as the next start would read it.
    SettingsRecord StoredSettings() const
    {
        IniDocument file;
        file.Load(Path("Show.002"));
        SettingsRecord stored;
        ReadSettings(stored, file, BuilderFolder);
        return stored;
    }

    SettingsDialog& MakeForm()
    {
        form = std::make_unique<SettingsDialog>(platform, registry);
        form->OpenUrl = [this](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return true;
        };
        form->ShowError = [this](const QString& text) { errors.push_back(text.toStdString()); };
        return *form;
    }

    QTemporaryDir dir;
    FakePlatform platform;
    FakeRegistry registry;
    std::unique_ptr<SettingsDialog> form;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
};

} // namespace vantro::test
