#pragma once
// What the configuration editor's two pages show and store, free of any
// window: the image page from its file and the stored block, the
// user-defined-format page from QSPI_Params.csv, the block or a JSON profile,
// the stage-flow text, the preset, the CMD count, and the checks and words
// behind the page's Save.
#include "plugins/qspi/QspiEditorData.h"
#include "plugins/qspi/QspiFiles.h"

#include <string>
#include <vector>

namespace qspi {

// The image page as VqQSPI.txt at `path` gives it ("368", "448", "3",
// RGB888, RBG and CMD mode where the file says nothing).
ImagePage imagePageFromFile(const char* path);
// A valid format block's image words over the page's file values.
void applyBlockToImagePage(const uint32_t* words, ImagePage* page);

struct UserPage {
    std::string idText = "0";
    std::vector<CommandRow> rows; // 1..16
    StageRow stages[kProfileStages];
};
UserPage userPageFromFile(const char* csvPath);
// A valid format block's profile over the page (labels "label_%d", "stage_%d").
void applyBlockToUserPage(const uint32_t* words, UserPage* page);
UserPage userPageFromProfile(const QSPIUserProfile& profile);

// What one stage does for a CMD row's bit-length text and the stage's I/O lines.
std::string describeStage(const std::string& bits, const std::string& lines);
// The stage flow of CMD row `row`; each stage's description in `results`.
std::string stageFlowText(const UserPage& page, int row, std::string (&results)[kProfileStages]);
// n kept within 1..16; new rows "label_%d" take the last row's lengths.
void setCommandCount(UserPage* page, int n);
// "Preset: 1-wire CMD to 4-wire Data" on CMD row `row`.
void applyPreset(UserPage* page, int row);

// The page's checks in order; on success its format block into words 3..31
// of `words` (the caller's copy). False with the first failing rule's message
// and `words` untouched.
bool storeUserFormat(const UserPage& page, uint32_t* words, const char** message);

} // namespace qspi
