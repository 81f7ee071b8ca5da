#pragma once
// The remote-control monitor's saved transport and command list, kept in
// "UserEnv_LA.vqr" of the document folder's "Velqor/SXA".
#include <QString>
#include <QStringList>

// Host-type codes shared with the server and its monitor.
enum : int {
    REMOTE_HOST_TCP = 4,
    REMOTE_HOST_GRPC = 8,
};

// Full path of "UserEnv_LA.vqr"; empty without a document folder.
QString remoteMonitorSettingsPath();

// Reads the transport. "TCP" and "gRPC" (exact case) set *hostType, any other
// text leaves it; true only when host, address and port were all stored.
bool readRemoteHostConfig(int* hostType, QString* ip, ushort* port);
// The saved command strings, in order; empty when the file cannot be read.
QStringList readRemoteCommandList();
// Stores the transport; nothing for a host type other than TCP or gRPC.
bool saveRemoteHostConfig(uint hostType, const QString& ip, ushort port);
// Stores the count and the entries 1..count; entries of a longer earlier list
// stay in the file beyond the count, unread.
bool saveRemoteCommandList(const QStringList& commands);

// Command strings may hold ";", "[" and line breaks, which a settings entry
// cannot hold as they stand: these, "%" and NUL are written as "%XX" (hex).
// Plain texts without them are stored unchanged.
QString encodeStoredCommand(const QString& command);
QString decodeStoredCommand(const QString& stored);
