#pragma once
// The shop's own pictures, drawn by code: a white shopping cart for the menu's shop button, a
// white padlock and a white "watch a video" sign for the cells' lock and ad buttons, the green frame that marks the item in use, and the soft glow
// behind a newly reached item. Icons are designed on a 96-pixel square and drawn at one pixel
// per canvas unit, the size the 1080-wide reference screen shows them.
#include "engine/present/Picture.h"

namespace nUI::nSkin::art {

eng::PicturePtr ShopIcon(int pixels = 96);
eng::PicturePtr LockIcon(int pixels = 96);
eng::PicturePtr VideoIcon(int pixels = 96);
// A rounded outline, nine-sliced so it frames a cell of any size.
eng::PicturePtr InUseFrame();
// A round badge in the colour of the frame (the tick goes on it).
eng::PicturePtr InUseBadge(int pixels = 84);

}  // namespace nUI::nSkin::art
