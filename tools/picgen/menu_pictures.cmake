# Pictures painted by picgen/RecipesMenu.cpp: quellbay_picture / corvanta_picture lines.
quellbay_picture(mainmenu_back resources/mainmenu_back.tga)
quellbay_picture(splash resources/splash.tga)
quellbay_picture(menu_buttons resources/menu_buttons.tga)
quellbay_picture(menu_buttons_small resources/menu_buttons_small.tga)
quellbay_picture(cursor resources/cursor.tga)
