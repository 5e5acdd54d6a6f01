# Pictures painted by picgen/RecipesPool.cpp: quellbay_picture / corvanta_picture lines.
