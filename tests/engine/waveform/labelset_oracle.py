#!/usr/bin/env python3
# Reads a saved label-set file ("FileChInfo.bin" or "FileDecodeInfo.bin")
# with struct, apart from the program's reader, and prints one line for the
# directory and one per entry: the label records with their channels, or the
# decoder setting's size field and first setting word.
import struct
import sys

path, kind = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
mark, n = struct.unpack_from('<bi', data, 0)
(end,) = struct.unpack_from('<i', data, 5 + 40 * n)
print('mark %d dir %d end %d size %d' % (mark, n, end, len(data)))
for k in range(n):
    off, name, count = struct.unpack_from('<i32si', data, 5 + 40 * k)
    name = name.split(b'\0')[0].decode('utf-8')
    if kind == 'labels':
        rows, pos = [], off
        for _ in range(count):
            label = struct.unpack_from('<32s', data, pos)[0].split(b'\0')[0].decode('utf-8')
            kind_, chans = struct.unpack_from('<ii', data, pos + 32)
            ids = struct.unpack_from('<%di' % chans, data, pos + 160)
            rows.append('%s/%d/%s' % (label, kind_, ','.join(str(i) for i in ids)))
            pos += 160 + 4 * chans
        print('%s %d %d: %s' % (name, off, count, ' '.join(rows)))
    else:
        size, word0 = struct.unpack_from('<I', data, off)[0], struct.unpack_from('<i', data, off + 1688)[0]
        print('%s %d %d: %d %d' % (name, off, count, size, word0))
