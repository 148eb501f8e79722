#pragma once
// The interface list: the configured ports (the `interfaces` element of
// "config.xml"), each with its type, its window of the channel space and, while
// connected, its driver; connected together and run once per interface pump.

#include "interfaces/classinterfacebase.h"
#include "interfaces/d2xx.h"
#include "interfaces/udpsocket.h"

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Interface type codes and their type names (also the device descriptions that the
// maker's USB interfaces report).
enum : std::uint16_t {
    INTERFACE_USB = 0,
    INTERFACE_USB_SA = 1,
    INTERFACE_USB_INPUT = 2,
    CONTROLLER_USB_ZENTARIG = 3,
    INTERFACE_SERIAL = 4,
    INTERFACE_IP = 5,
    INTERFACE_ARTNETNODE = 6,
    INTERFACE_ARTNETSERVER = 7,
};
inline constexpr char NAME_INTERFACE_USB[] = "Korvane USB interface";
inline constexpr char NAME_INTERFACE_USB_SA[] = "Korvane SA USB interface";
inline constexpr char NAME_INTERFACE_USB_INPUT[] = "Korvane INPUT USB interface";
inline constexpr char NAME_CONTROLLER_USB_ZENTARIG[] = "zentaRIG USB controller";
inline constexpr char NAME_INTERFACE_SERIAL[] = "Korvane SERIAL interface";
inline constexpr char NAME_INTERFACE_IP[] = "Korvane IP interface";
inline constexpr char NAME_INTERFACE_ARTNETNODE[] = "Art-Net Node";
inline constexpr char NAME_INTERFACE_ARTNETSERVER[] = "Art-Net Server";

// What the drivers of a list talk through: the sockets of the network drivers
// (IP, Art-Net) and of the discovery, and the FTDI backend of the USB drivers and
// the USB detection. The program uses RealInterfaceIO; tests an in-memory network
// and the FTDI simulator. Without one of them, the drivers that need it cannot be
// made: their ports get no driver and count as failed.
struct TInterfaceIO {
    TUdpSocketFactory Sockets;
    TFtdiBackendPtr Ftdi;
};
// QUdpSocket and libftdi1: the sockets and devices of this machine.
TInterfaceIO RealInterfaceIO();

// Makes the driver of a port: its type, port text and input flag. The default
// factory knows every driver class; tests install stubs. Types without a driver
// give nullptr.
using TInterfaceDriverFactory =
    std::function<std::unique_ptr<TInterfaceBase>(std::uint16_t InterfaceType, const QString& Port, bool IsInput)>;
// The drivers talk through IO; one whose part of IO is missing gives nullptr too.
std::unique_ptr<TInterfaceBase> CreateInterfaceDriver(std::uint16_t InterfaceType, const QString& Port, bool IsInput,
                                                      const TInterfaceIO& IO);
// Installs the factory the ports use and returns the previous one; empty restores the default.
TInterfaceDriverFactory SetInterfaceDriverFactory(TInterfaceDriverFactory Factory);

// One configured port.
class TInterfaceInfo {
public:
    TInterfaceInfo() = default;
    // Destroying a port destroys its driver, disconnected first so no device stays open.
    ~TInterfaceInfo();
    TInterfaceInfo(const TInterfaceInfo&) = delete;
    TInterfaceInfo& operator=(const TInterfaceInfo&) = delete;

    // Reads the five attributes when Node is an `interface` element; any other node
    // leaves the port as it is.
    void Define(pugi::xml_node Node);
    // Appends an `interface` child to Node with the five attributes.
    void GetXML(pugi::xml_node Node) const;

    // Replaces the driver (disconnected and destroyed) by a new one of the port's type.
    void CreateExternalInterface();
    // Creates the driver when there is none, hands it the port's window and Art-Net
    // settings and connects it. An existing driver is connected again, not recreated.
    void Connect();
    // Sets ChannelCount by type: the IP interface alternates 512 and 1024, the input
    // ports have 0, every other port 512.
    void Change5121024();
    // Takes the type whose name (codes 0 to 5) equals Description exactly.
    bool SetInterfaceTypeByDescription(const QString& Description);

    QString GetDescription() const;
    std::int32_t GetEndChannel() const;
    // A port without a driver counts as failed.
    bool GetError() const;
    QString GetStatus() const;
    bool GetCanBeInput() const;
    bool GetCanChangeStartChannel() const;
    bool GetCanChange5121024() const;
    bool GetCanPing() const;
    // The address and universe of an Art-Net port text "ANNode (address universe)";
    // "0.0.0.0" and 0 when the parentheses hold no blank, 0 for a universe that is
    // not a number 0..65535.
    QString GetArtNetIP() const;
    std::uint16_t GetArtNetUniverse() const;

    static QString TypeName(std::uint16_t InterfaceType);

    QString Port;
    std::uint16_t InterfaceType = 0;
    std::int32_t StartChannel = 0;
    bool IsInput = false;
    std::int32_t ChannelCount = 512;
    std::unique_ptr<TInterfaceBase> ExternalInterface;
    // What the port's driver talks through; the list sets it on every port it holds.
    TInterfaceIO IO;
};

// The list of configured ports, in configuration order. Indexes are 0-based.
class TInterfacesInfo {
public:
    // Every port of the list, and the detection and discovery, talk through IO. A
    // list without IO (as for reading and writing settings) makes no drivers.
    explicit TInterfacesInfo(TInterfaceIO IO = {});
    ~TInterfacesInfo();
    TInterfacesInfo(const TInterfacesInfo&) = delete;
    TInterfacesInfo& operator=(const TInterfacesInfo&) = delete;

    // RemoveAll, then one port per element child of Node (comments and text are no ports).
    void Define(pugi::xml_node Node);
    // Every port's GetXML(Node), in list order; Node is the new `interfaces` element.
    void GetXML(pugi::xml_node Node) const;

    void AddUSB(const QString& Description, std::int32_t Index);
    void AddIP(const QString& Address);
    void AddArtNetNode(const QString& Address, std::uint16_t Universe);
    void AddArtNetServer(const QString& Address, std::uint16_t Universe);
    void AddSerial(std::int32_t Number);

    // Indexes outside the list are ignored.
    void Delete(int Index);
    void RemoveAll();
    // Removes every USB, stand-alone, input, controller, serial and IP port; the
    // Art-Net ports stay in their order.
    void ClearUSBSerial();
    // Makes the port at Index the only input port.
    void MarkInput(int Index);
    void Change5121024(int Index);

    void ConnectAllInterfaces();
    // Disconnects and destroys every driver; the ports stay.
    void DisconnectAllInterfaces();
    // Every driver's Process once, in list order. A driver that throws writes the
    // error into its own log and the others still run.
    void ProcessExternalInterfaces();

    // A stand-alone port connected without error exists.
    bool HasSAInterface() const;
    // The drivers of the stand-alone ports connected without error, in list order;
    // the list owns them, not the caller.
    std::vector<TInterfaceBase*> GetSAInterfaceList() const;

    int Count() const { return static_cast<int>(Interfaces.size()); }
    TInterfaceInfo& operator[](int Index) { return *Interfaces.at(static_cast<std::size_t>(Index)); }

    std::vector<std::unique_ptr<TInterfaceInfo>> Interfaces;

    const TInterfaceIO& IO() const { return io_; }

private:
    TInterfaceIO io_;

    TInterfaceInfo& append(std::uint16_t type, const QString& port);
};
