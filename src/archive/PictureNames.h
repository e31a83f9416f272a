// Where the archive keeps the picture of a name: "fot\" + name + ".jpg", or failing that the same
// entry with every space an underscore. The material, the exercise window, the missing-pictures
// report and trv-host's robot all look pictures up this way. Names are Windows-1250.
#pragma once

#include <string>

class RESDATFILE;

namespace trv {

// "fot\" + name + ".jpg".
std::string PictureEntry(const std::string& name);
// entry with every space an underscore: the second place to look.
std::string UnderscoredEntry(std::string entry);
// first when the archive holds it, else second (whether or not the archive holds that).
const std::string& ChoosePicture(const RESDATFILE& archive, const std::string& first,
                                 const std::string& second);

}  // namespace trv
