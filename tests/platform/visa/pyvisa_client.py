"""Talks to the simulated SCPI scope through pyvisa-py, a VISA client that
is not ours: identity, arming and state, and a waveform block holding
line-end bytes, over TCP and over the pseudo-terminal. Exits non-zero on the
first difference."""
import sys

import pyvisa

port, pty = sys.argv[1], sys.argv[2]
rm = pyvisa.ResourceManager("@py")
expected = bytes((i * 7) & 0xFF for i in range(1000))

for name in ("TCPIP0::127.0.0.1::%s::SOCKET" % port, "ASRL%s::INSTR" % pty):
    inst = rm.open_resource(name, read_termination="\n", write_termination="\n", timeout=5000)
    identity = inst.query("*IDN?")
    assert identity.startswith("VELQOR,SIM-SCPI-SCOPE"), (name, identity)
    inst.write(":SINGLE")
    state = inst.query(":TRIGGER:STATE?")
    assert state == "WAIT", (name, state)
    data = inst.query_binary_values(":WAVeform:DATA?", datatype="B", container=bytes)
    assert data == expected, (name, len(data))
    inst.write(":STOP")
    # The scope's state outlives the session: the next one must not start
    # before the scope has taken the stop, which it reads on its own thread.
    assert inst.query("*OPC?") == "1", name
    inst.close()
print("ok")
