// Stand-ins for the renderer's parts that are not built yet: each does
// nothing and answers the neutral value. Each goes when its module is built.
// Every part of the renderer is built now.
