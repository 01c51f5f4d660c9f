/*
 * Keeps one table of picture names and drawing functions, built on the first call. The PNG files
 * are numbered by position, so reordering entries renumbers the pictures.
 */
#include "PictureDesigns.h"

namespace pictures {

const std::vector<PictureDesign>& PictureDesigns() {
    static const std::vector<PictureDesign> designs = {
        {"heart", DrawHeart}, {"star", DrawStar},     {"rocket", DrawRocket},   {"fish", DrawFish},
        {"apple", DrawApple}, {"flower", DrawFlower}, {"cat", DrawCat},         {"house", DrawHouse},
        {"tree", DrawTree},   {"sun", DrawSun},       {"cupcake", DrawCupcake}, {"ghost", DrawGhost},
    };
    return designs;
}

} // namespace pictures
