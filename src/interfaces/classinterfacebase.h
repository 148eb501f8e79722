#pragma once
// The common base of every interface driver: port text, channel window, state,
// error flag and status text, and the driver's own log file in the base folder.

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

enum TInterfaceState { isClosed, isWriting, isReading, isProgramming, mustClose };

class TInterfaceBase {
public:
    virtual ~TInterfaceBase();
    TInterfaceBase(const TInterfaceBase&) = delete;
    TInterfaceBase& operator=(const TInterfaceBase&) = delete;

    // Creates a driver and starts its log afresh. The log is opened here, once the
    // driver is whole, because its name comes from the driver's GetFileName.
    template <class T, class... A>
    static std::unique_ptr<T> CreateWithPort(const QString& Port, A&&... args)
    {
        std::unique_ptr<T> driver(new T(Port, std::forward<A>(args)...));
        driver->StartLog();
        return driver;
    }

    // The log file's name without folder and extension.
    virtual QString GetFileName() const = 0;
    virtual void Process() {}
    virtual void Disconnect() {}
    virtual void Connect() {}

    void LogInfo(const QString& Text);
    void LogError(const QString& Text);

    // The device index of a USB port text; nullopt when the text holds no number.
    std::optional<std::int32_t> GetIntPort() const;
    QString GetIPPort() const;

    // The log's path: the base folder and GetFileName made safe for a file name.
    QString LogFilePath() const;
    // GetFileName with every character that could leave the base folder or trouble a
    // file system (anything but letters, digits, "(", ")", ".", "_", "-" and blank)
    // made "_".
    static QString SafeFileName(const QString& name);

    bool Logging = false;
    QFile LogFile;
    std::uint16_t ArtNetUniverse = 0;
    QString ArtNetIP;
    std::int32_t WaitCounter = 0;
    TInterfaceState State = isClosed;
    QString Port;
    std::int32_t StartChannel = 1;
    std::int32_t ChannelCount = 512;
    bool Error = false;
    QString Status;

protected:
    explicit TInterfaceBase(const QString& Port);
    void StartLog();
    // The port could not be opened, or its connection was lost: it is closed and in
    // error, StatusText is its status, and LogText, when given, goes to its log.
    void ConnectFailed(const QString& StatusText, const std::optional<QString>& LogText = std::nullopt);

private:
    void writeLine(bool error, const QString& text);
};
