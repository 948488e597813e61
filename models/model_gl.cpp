// The OpenGL half of Model: textures and immediate-mode drawing. Everything here
// runs on the thread that owns the context.
#include "models/model.h"
#include "models/texture.h"

#include <GL/gl.h>
#include <set>
#include <vector>

void Model::loadTextures(const std::filesystem::path& dataFolder)
{
    TexturesByFile loaded;
    auto textureOf = [&](const std::string& name) {
        return name.empty() ? uint32_t{0} : loadTextureOnce(loaded, name, dataFolder, sharedTextures);
    };
    for (Material& material : materials) {
        material.texture = textureOf(material.textureFilename);
        material.alphaTexture = textureOf(material.alphaFilename);
    }
}

// Materials share the texture of one file, so each name is let go of once. The alpha
// maps are released too: loadTextures replaces both handles, so a mask left behind
// would never be freed.
void Model::freeTextures()
{
    std::set<uint32_t> names;
    for (Material& material : materials) {
        for (uint32_t* texture : {&material.texture, &material.alphaTexture}) {
            if (*texture != 0) names.insert(*texture);
            *texture = 0;
        }
    }
    releaseTextures(std::vector<uint32_t>(names.begin(), names.end()), sharedTextures);
}

namespace {
void setFrontMaterial(const Material& m)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular.data());
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emissive.data());
    glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
}

void setFrontMaterialBlack()
{
    const GLfloat black[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
}
} // namespace

void Model::draw(DrawMode mode)
{
    std::lock_guard guard(animationLock_);
    if (animating) advanceLocked();
    const bool textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    if (mode == DrawMode::Black) glDisable(GL_TEXTURE_2D);
    if (mode == DrawMode::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const int index = static_cast<int>(i);
        const int32_t materialIndex = meshes[i].materialIndex;
        if (mode == DrawMode::Black) {
            setFrontMaterialBlack();
            drawMesh(index);
        } else if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials.size()) {
            glDisable(GL_TEXTURE_2D);
            drawMesh(index);
        } else {
            const Material& material = materials[materialIndex];
            setFrontMaterial(material);
            if (material.alphaTexture != 0) {
                // The mask (black on the object, white around it) multiplies the
                // picture, then the colour image is added.
                glDisable(GL_DEPTH_TEST);
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                glEnable(GL_BLEND);
                glBindTexture(GL_TEXTURE_2D, material.alphaTexture);
                drawMesh(index);
                glBlendFunc(GL_ONE, GL_ONE);
                glBindTexture(GL_TEXTURE_2D, material.texture);
                drawMesh(index);
                glDisable(GL_BLEND);
                glEnable(GL_DEPTH_TEST);
            } else if (material.texture != 0) {
                glBindTexture(GL_TEXTURE_2D, material.texture);
                glEnable(GL_TEXTURE_2D);
                drawMesh(index);
            } else {
                glDisable(GL_TEXTURE_2D);
                drawMesh(index);
            }
        }
    }
    if (mode == DrawMode::Additive) glDisable(GL_BLEND);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void Model::drawMesh(int index) const
{
    glBegin(GL_TRIANGLES);
    for (int32_t t : meshes[index].triangleIndices) {
        // The loader refuses files whose indices leave their arrays; a model edited
        // by hand skips what does not fit.
        if (t < 0 || static_cast<size_t>(t) >= triangles.size()) continue;
        const Triangle& triangle = triangles[t];
        bool fits = true;
        for (int32_t v : triangle.vertexIndices) fits = fits && v >= 0 && static_cast<size_t>(v) < vertices.size();
        if (!fits) continue;
        for (int k = 0; k < 3; ++k) {
            SkinnedCorner corner = skinCorner(triangle, k);
            glTexCoord2f(triangle.s[k], triangle.t[k]);
            glNormal3fv(corner.normal.data());
            glVertex3fv(corner.position.data());
        }
    }
    glEnd();
}
