# Pictures painted by picgen/RecipesCampaign.cpp: quellbay_picture / corvanta_picture lines.
