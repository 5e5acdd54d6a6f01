# Pictures painted by picgen/RecipesMenu.cpp: quellbay_picture / corvanta_picture lines.
