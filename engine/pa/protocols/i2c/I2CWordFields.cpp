/*
 * Gives the decoder a list of the word fields whose places are not null.
 */
#include "engine/pa/protocols/i2c/I2CWordFields.h"

#include "engine/pa/framework/PADeviceWord.h"

void setI2CWordFields(cPAFWData* decoder, const I2CWordFieldPlaces& p) {
    const PAWordField all[] = {
        {p.nack, 0, 1},   {p.byte, 8, 8},       {p.stop, 9, 1},   {p.restart, 10, 1},
        {p.start, 11, 1}, {p.byteValid, 12, 1}, {p.event, 16, 4}, {p.levels, 27, 11},
    };
    // One zeroed entry more than the table, so a null place ends even a full list.
    PAWordField fields[sizeof all / sizeof all[0] + 1] = {};
    int n = 0;
    for (const PAWordField& f : all)
        if (f.dest)
            fields[n++] = f;
    decoder->setWordFields(fields);
}
