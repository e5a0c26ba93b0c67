// A builder window offscreen on a folder of small pictures, a song and a
// stand-in engine, recording what the window says.
#pragma once

#include "builderapp/BuilderWindow.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <filesystem>
#include <memory>

namespace vantro::test {

class BuilderWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Any bytes do as the engine: the saver is built and read back, not run.
        WriteBytes(engine, std::string(4000, 'E'));
        std::filesystem::create_directories(folder / "photos");
        Picture("photos/a.png", Qt::red);
        Picture("photos/b.png", Qt::green);
        Picture("photos/c.jpg", Qt::blue);
        WriteBytes(folder / "photos/notes.txt", "not a picture");
        WriteBytes(folder / "song.mp3", std::string(500, 'M'));
    }

    void Picture(const std::string& name, Qt::GlobalColor color)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(folder / name)));
    }

    // A window that builds from the stand-in engine and records what it says.
    std::unique_ptr<BuilderWindow> Window()
    {
        auto window = std::make_unique<BuilderWindow>();
        window->EnginePath = QString::fromStdString(engine);
        window->ShowError = [this](const QString& text) { errors << text; };
        window->ShowInformation = [](const QString&) {};
        return window;
    }

    static bool WaitForBuild(BuilderWindow& window)
    {
        if (!window.Build().Running())
            return true;
        QSignalSpy finished(&window.Build(), &BuildJob::Finished);
        return finished.wait(60000);
    }

    static std::vector<std::string> Names(const SaverDocument& document)
    {
        std::vector<std::string> names;
        for (const DocumentPicture& picture : document.Pictures())
            names.push_back(picture.source.FileName());
        return names;
    }

    ScratchFolder folder;
    const std::string engine = folder / "engine";
    QStringList errors;
};

} // namespace vantro::test
