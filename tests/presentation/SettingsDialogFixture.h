#pragma once

#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "package/RunContext.h"
#include "package/SaverSettings.h"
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
// shown. Each test has a run context of its own.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("builder");
        QDir(dir.path()).mkpath("work");
        context.builderFolder = Path("builder/");
        context.workFolder = Path("work/");
        context.exeFolder = Path("");
        platform.executablePath = Path("Show.scr");
    }

    void TearDown() override { form.reset(); }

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
        context.settingsFile.Load(Path("Show.002"));
        ReadSettings(context.settings, context.settingsFile, context.builderFolder);
    }

    // The settings file as the next start would read it.
    SettingsRecord StoredSettings() const
    {
        IniDocument file;
        file.Load(Path("Show.002"));
        SettingsRecord stored;
        ReadSettings(stored, file, context.builderFolder);
        return stored;
    }

    SettingsDialog& MakeForm()
    {
        form = std::make_unique<SettingsDialog>(context, platform, registry);
        form->OpenUrl = [this](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return true;
        };
        form->ShowError = [this](const QString& text) { errors.push_back(text.toStdString()); };
        return *form;
    }

    RunContext context;
    QTemporaryDir dir;
    FakePlatform platform;
    FakeRegistry registry;
    std::unique_ptr<SettingsDialog> form;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
};

} // namespace vantro::test
